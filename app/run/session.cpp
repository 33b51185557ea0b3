#include "app/run/session.h"

#include <unistd.h>

#include <memory>
#include <vector>

#include "front/held_screen.h"
#include "app/run/interrupt.h"
#include "pc/keyboard.h"
#include "program/show/show.h"

namespace app {
namespace {

// The observer is the machine's only while the program runs, however that
// run ends.
class ObserverInstalled {
 public:
  ObserverInstalled(pc::Machine& machine, pc::Observer& observer) : machine_(machine) {
    machine_.SetObserver(&observer);
  }
  ~ObserverInstalled() { machine_.SetObserver(nullptr); }
  ObserverInstalled(const ObserverInstalled&) = delete;
  ObserverInstalled& operator=(const ObserverInstalled&) = delete;

 private:
  pc::Machine& machine_;
};

}  // namespace

Session::Session(const Options& options, std::FILE* dosOutput, StatusLine& status)
    : options_(options), dosOutput_(dosOutput), outputs_(options, status) {
  machine_.SetDosOutputShown(isatty(fileno(dosOutput_)) == 1);
}

SessionEnd Session::Run(front::FrameSink* presenter, front::RealTime* realTime) {
  std::vector<front::FrameSink*> sinks(outputs_.sinks().begin(), outputs_.sinks().end());
  if (presenter != nullptr) sinks.push_back(presenter);
  front::ShowObserver observer(machine_.keyboard(),
                        front::RunPlan{options_.keyFrames, options_.frameLimit.value_or(0)}, sinks,
                        realTime, dosOutput_, &PendingInterrupt);
  int exitCode = 0;
  {
    ObserverInstalled installed(machine_, observer);
    observer.QueueStartKeys();
    try {
      exitCode = machine_.Run(&RunShow);
    } catch (...) {
      // An output that broke with the signal (its reader's wait ended):
      // finishing it says why.
      if (PendingInterrupt() == 0) throw;
      exitCode = -1;
    }
  }
  // A closed standard output says so here, with a SIGPIPE.
  std::fflush(dosOutput_);

  SessionEnd end;
  end.programEnded = exitCode >= 0;
  end.stopReason = observer.stopReason();
  end.lineFeedsWritten = observer.lineFeedsWritten();
  end.lastFrame = observer.lastFrame();
  return end;
}

void Session::EndScreenSink::Consume(const pc::Frame& frame) {
  for (front::FrameSink* sink : outputs_.sinks()) sink->Consume(frame);
}

void Session::RecordEndScreen(uint64_t first, uint64_t last) {
  if (!outputs_.ReadsFrames()) {
    // No output reads the end screen's refreshes: they are counted, not composed.
    outputs_.CountUnread(last);
    return;
  }
  try {
    front::ShowHeldScreen(FinalScreen(), first, last, endScreenSink_,
                   [] { return PendingInterrupt() != 0; });
  } catch (...) {
    // An output that broke with the signal: finishing it says why.
    if (PendingInterrupt() != 0) return;
    throw;
  }
}

void Session::FinishEarly(StatusLine& status, const std::string& cause) {
  status.Clear();
  const uint64_t frames = outputs_.frames();
  std::string line = "bbsad: " + cause + " after " + std::to_string(frames) +
                     (frames == 1 ? " frame" : " frames");
  if (const std::string kept = outputs_.FinishWhatWasKept(); !kept.empty()) line += "; " + kept;
  status.Say(line);
}

const pc::Frame& Session::FinalScreen() {
  if (!finalScreen_) finalScreen_ = std::make_unique<pc::Frame>();
  machine_.ComposeNow(*finalScreen_);
  return *finalScreen_;
}

}  // namespace app
