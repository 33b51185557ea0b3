#include "app/run/interrupt.h"

#include <unistd.h>

#include <array>
#include <csignal>

#include "host/end_request.h"
#include "host/ending_signals.h"
#include "host/temporaries.h"

namespace app {
namespace {

constexpr std::array<int, 4> Interrupts = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Set once at start: whether the second signal's note first erases a
// progress line.
volatile std::sig_atomic_t standardErrorIsTerminal = 0;

constexpr char EraseLine[] = "\r\x1b[K";
constexpr char DiscardedNote[] = "bbsad: interrupted again: what was not finished is discarded\n";

extern "C" void RecordSignal(int signalNumber) {
  if (host::EndAskedBy() == 0) {
    host::AskToEnd(signalNumber);
    return;
  }
  if (signalNumber == SIGPIPE) return;
  host::RemoveTemporariesNow();
  if (standardErrorIsTerminal) (void)!write(STDERR_FILENO, EraseLine, sizeof EraseLine - 1);
  (void)!write(STDERR_FILENO, DiscardedNote, sizeof DiscardedNote - 1);
  _exit(InterruptedExitStatus(signalNumber));
}

}  // namespace

void InstallSignalHandlers() {
  standardErrorIsTerminal = isatty(STDERR_FILENO);
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: whatever the run waits for (a FIFO's reader, room in a
  // pipe, an event) ends at once, and the run stops at its next check.
  action.sa_flags = 0;
  for (const int signalNumber : Interrupts) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
  host::RemoveTemporariesOnEndingSignals(Interrupts);
}

int PendingInterrupt() { return host::EndAskedBy(); }

int InterruptedExitStatus(int signalNumber) { return 128 + signalNumber; }

std::string SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGPIPE: return "SIGPIPE";
    default: return "signal " + std::to_string(signalNumber);
  }
}

}  // namespace app
