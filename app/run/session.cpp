#include "app/run/session.h"

#include <memory>
#include <vector>

#include "app/run/interrupt.h"
#include "pc/keyboard.h"
#include "show/show.h"

namespace app {

Session::Session(const Options& options, std::FILE* dosOutput, StatusLine& status)
    : options_(options), dosOutput_(dosOutput), outputs_(options, status) {}

SessionEnd Session::Run(FrameSink* presenter, RealTime* realTime) {
  std::vector<FrameSink*> sinks(outputs_.sinks().begin(), outputs_.sinks().end());
  if (presenter != nullptr) sinks.push_back(presenter);
  ShowObserver observer(machine_.keyboard(),
                        RunPlan{options_.keyFrames, options_.frameLimit.value_or(0)}, sinks,
                        realTime, dosOutput_);
  machine_.SetObserver(&observer);
  observer.QueueStartKeys();
  const int exitCode = machine_.Run(&RunShow);
  machine_.SetObserver(nullptr);
  std::fflush(dosOutput_);

  SessionEnd end;
  end.programEnded = exitCode >= 0;
  end.stopReason = observer.stopReason();
  end.signalNumber = observer.stopSignal() != 0 ? observer.stopSignal() : PendingInterrupt();
  end.lineFeedsWritten = observer.lineFeedsWritten();
  end.lastFrame = observer.lastFrame();
  return end;
}

void Session::RecordEndScreen(uint64_t first, uint64_t last) {
  Recording* recording = outputs_.recording();
  if (recording == nullptr) return;
  auto screen = std::make_unique<pc::Frame>(FinalScreen());
  const pc::Dots ended = screen->time;
  for (uint64_t number = first; number <= last; ++number) {
    screen->number = number;
    screen->time = ended + (number - first) * pc::DotsPerFrame;
    recording->Consume(*screen);
  }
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
