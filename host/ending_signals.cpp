#include "host/ending_signals.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>

#include "host/temporaries.h"

namespace host {
namespace {

extern "C" void RemoveTemporariesAndEnd(int signalNumber) {
  const int savedErrno = errno;
  RemoveTemporariesNow();
  // SA_RESETHAND has put the default action back: delivered again once this
  // handler returns, it ends the process as it would have.
  raise(signalNumber);
  errno = savedErrno;
}

}  // namespace

std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1,   SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                              SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
                              SIGSYS};
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
  return signals;
}

void RemoveTemporariesOnEndingSignals(std::span<const int> handledElsewhere) {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait the signal comes in ends at once.
  action.sa_flags = SA_RESETHAND;
  for (const int signalNumber : EndingSignals()) {
    if (std::find(handledElsewhere.begin(), handledElsewhere.end(), signalNumber) !=
        handledElsewhere.end()) {
      continue;
    }
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL) {
      sigaction(signalNumber, &action, nullptr);
    }
  }
}

}  // namespace host
