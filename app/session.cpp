/*
 * Runs the show once on the session's own machine, watched by an observer that is given the output
 * sinks and the optional presenter and whose findings fill the SessionEnd. The machine outlives
 * the run, so FinalScreen can still compose from it afterwards.
 */
#include "app/session.h"

#include <vector>

#include "app/interrupt.h"
#include "pc/keyboard.h"
#include "show/show.h"

namespace app {

Session::Session(const Options& options, std::FILE* dosOutput)
    : options_(options), dosOutput_(dosOutput), outputs_(options) {}

SessionEnd Session::Run(FrameSink* presenter, RealTime* realTime) {
  std::vector<FrameSink*> sinks(outputs_.sinks().begin(), outputs_.sinks().end());
  if (presenter != nullptr) sinks.push_back(presenter);
  ShowObserver observer(machine_.keyboard(),
                        RunPlan{options_.keyFrames, options_.frameLimit.value_or(0)}, sinks,
                        realTime, dosOutput_);
  machine_.SetObserver(&observer);
  observer.QueueStartKeys();
  const int exitCode = machine_.Run(&RunShow);
  // The observer is local to this call while machine_ lives on, so its pointer must not stay
  // behind.
  machine_.SetObserver(nullptr);
  std::fflush(dosOutput_);

  SessionEnd end;
  end.programEnded = exitCode >= 0;
  end.stopReason = observer.stopReason();
  // A signal the observer did not stop on may still be pending; it counts too, and holds back the
  // commit below.
  end.signalNumber = observer.stopSignal() != 0 ? observer.stopSignal() : PendingInterrupt();
  end.lineFeedsWritten = observer.lineFeedsWritten();
  if (end.signalNumber == 0) outputs_.Commit();
  return end;
}

const pc::Frame& Session::FinalScreen() {
  if (!finalScreen_) finalScreen_ = std::make_unique<pc::Frame>();
  machine_.ComposeNow(*finalScreen_);
  return *finalScreen_;
}

int ExitStatusOf(const SessionEnd& end) {
  return end.signalNumber != 0 ? InterruptedExitStatus(end.signalNumber) : 0;
}

}  // namespace app
