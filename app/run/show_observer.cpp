/*
 * Steers the running machine from its callbacks: queues planned keystrokes, paces frames against
 * real time when there is a clock, hands frames to the sinks and passes DOS output on. Each
 * callback first checks for a reason to stop, and a stop is a pc::Stop thrown after its reason is
 * stored.
 */
#include "app/run/show_observer.h"

#include "app/run/interrupt.h"
#include "pc/keyboard.h"

namespace app {

ShowObserver::ShowObserver(pc::Keyboard& keyboard, RunPlan plan,
                           std::span<FrameSink* const> sinks, RealTime* realTime,
                           std::FILE* dosOutput)
    : keyboard_(keyboard),
      plan_(std::move(plan)),
      sinks_(sinks),
      realTime_(realTime),
      dosOutput_(dosOutput) {}

void ShowObserver::QueueStartKeys() { QueueKeysUpTo(0); }

void ShowObserver::QueueKeysUpTo(uint64_t frameNumber) {
  // nextKey_ only moves forward, so keyFrames must be ascending. With {0, 5, 5}, the start pushes
  // one key and frame 5 two.
  while (nextKey_ < plan_.keyFrames.size() && plan_.keyFrames[nextKey_] <= frameNumber) {
    keyboard_.Push(SpaceBarKeystroke);  // a full queue drops it, as the BIOS does
    ++nextKey_;
  }
}

void ShowObserver::CheckForStop() {
  if (const int signalNumber = PendingInterrupt(); signalNumber != 0) {
    stopSignal_ = signalNumber;
    Stop(StopReason::Signal);
  }
  if (realTime_ != nullptr && realTime_->CloseRequested()) Stop(StopReason::WindowClosed);
}

void ShowObserver::Stop(StopReason reason) {
  stopReason_ = reason;
  throw pc::Stop{};
}

void ShowObserver::OnRetraceStart(uint64_t frameNumber) {
  CheckForStop();
  QueueKeysUpTo(frameNumber);
}

void ShowObserver::OnFrame(const pc::Frame& frame) {
  CheckForStop();
  if (realTime_ != nullptr) {
    realTime_->WaitUntil(frame.time);
    // A signal or a close request may have come during the wait; the frame is then not handed on.
    CheckForStop();
  }
  for (FrameSink* sink : sinks_) sink->Consume(frame);
  lastFrame_ = frame.number;
  // Tested after the sinks have run, so a limit of 100 still delivers frame 100; 0 means no limit.
  if (plan_.frameLimit != 0 && frame.number >= plan_.frameLimit) Stop(StopReason::FrameLimit);
}

void ShowObserver::OnIdle(pc::Dots /*from*/, pc::Dots until) {
  CheckForStop();
  if (realTime_ != nullptr) {
    realTime_->WaitUntil(until);
    CheckForStop();
  }
}

void ShowObserver::OnDosOutput(uint8_t character) {
  CheckForStop();
  std::fputc(character, dosOutput_);
  if (character == 0x0A) ++lineFeeds_;
}

}  // namespace app
