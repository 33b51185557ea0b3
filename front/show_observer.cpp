/*
 * Passes the machine's callbacks on to the sinks, the keyboard, the wall clock and DOS output, and
 * ends the run by throwing pc::Stop out of a callback. WantsFrame waits for the frame's time and
 * asks the sinks; OnFrame feeds them the composed frame. A frame that no sink wants goes to Shown
 * from WantsFrame, the others from OnFrame, and Shown enforces the limit. The reason is stored
 * before the throw, to be read afterwards.
 */
#include "front/show_observer.h"

#include <algorithm>

#include "pc/keyboard.h"

namespace front {

ShowObserver::ShowObserver(pc::Keyboard& keyboard, RunPlan plan,
                           std::span<FrameSink* const> sinks, RealTime* realTime,
                           std::FILE* dosOutput, PendingSignal pendingSignal)
    : keyboard_(keyboard),
      plan_(std::move(plan)),
      sinks_(sinks),
      realTime_(realTime),
      dosOutput_(dosOutput),
      pendingSignal_(pendingSignal) {}

void ShowObserver::QueueStartKeys() { QueueKeysUpTo(0); }

void ShowObserver::QueueKeysUpTo(uint64_t frameNumber) {
  // nextKey_ only moves forward, so each planned key is pushed once; a frame listed twice gives
  // two keystrokes.
  while (nextKey_ < plan_.keyFrames.size() && plan_.keyFrames[nextKey_] <= frameNumber) {
    keyboard_.Push(SpaceBarKeystroke);  // a full queue drops it, as the BIOS does
    ++nextKey_;
  }
}

void ShowObserver::CheckForStop() {
  // A signal is looked for first, so it is the reason reported when the window was closed as well.
  if (const int signalNumber = pendingSignal_ != nullptr ? pendingSignal_() : 0;
      signalNumber != 0) {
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

pc::FrameWanted ShowObserver::WantsFrame(uint64_t frameNumber, pc::Dots time) {
  CheckForStop();
  if (realTime_ != nullptr) {
    realTime_->WaitUntil(time);
    // The wait may have ended early on a close request, or a signal may have come in meanwhile.
    CheckForStop();
  }
  pc::FrameWanted wanted = pc::FrameWanted::No;
  for (FrameSink* sink : sinks_) wanted = std::max(wanted, sink->WantsFrame(frameNumber, time));
  if (wanted == pc::FrameWanted::No) Shown(frameNumber);
  return wanted;
}

void ShowObserver::OnFrame(const pc::Frame& frame) {
  for (FrameSink* sink : sinks_) {
    try {
      sink->Consume(frame);
    } catch (...) {
      // An output that broke with the signal (a closed pipe: SIGPIPE) ends
      // the run as the signal does; finishing it says why it failed.
      CheckForStop();
      throw;
    }
  }
  Shown(frame.number);
}

void ShowObserver::Shown(uint64_t frameNumber) {
  lastFrame_ = frameNumber;
  if (plan_.frameLimit != 0 && frameNumber >= plan_.frameLimit) Stop(StopReason::FrameLimit);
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

}  // namespace front
