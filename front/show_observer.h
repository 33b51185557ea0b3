// The observer both front ends give the machine: queues the --key-at keys,
// hands every frame that a sink reads to the sinks (and has no other frame
// composed), stops at --frames, paces through a
// real-time front end when there is one, passes DOS output to standard
// output, and ends the run promptly on a signal or a closed window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "front/frame_sink.h"
#include "front/real_time.h"
#include "pc/machine.h"

namespace pc {
class Keyboard;
}

namespace front {

// The keystroke that --key-at queues: the space bar (scan code 39h, ASCII 20h).
inline constexpr uint16_t SpaceBarKeystroke = 0x3920;

enum class StopReason { None, FrameLimit, WindowClosed, Signal };

// The number of a signal that asked the run to end, or 0; asked at every
// retrace and frame. A front end that gets no signals gives none.
using PendingSignal = int (*)();

struct RunPlan {
  std::vector<uint64_t> keyFrames;  // ascending
  uint64_t frameLimit = 0;          // 0: none
};

class ShowObserver final : public pc::Observer {
 public:
  ShowObserver(pc::Keyboard& keyboard, RunPlan plan, std::span<FrameSink* const> sinks,
               RealTime* realTime, std::FILE* dosOutput, PendingSignal pendingSignal = nullptr);

  // Queues the keys due before the program starts (frame 0).
  void QueueStartKeys();

  void OnRetraceStart(uint64_t frameNumber) override;
  pc::FrameWanted WantsFrame(uint64_t frameNumber, pc::Dots time) override;
  void OnFrame(const pc::Frame& frame) override;
  void OnIdle(pc::Dots from, pc::Dots until) override;
  void OnDosOutput(uint8_t character) override;

  StopReason stopReason() const { return stopReason_; }
  int stopSignal() const { return stopSignal_; }
  uint64_t lineFeedsWritten() const { return lineFeeds_; }
  // The number of the last frame shown, handed to the sinks or read by
  // none of them (0: none).
  uint64_t lastFrame() const { return lastFrame_; }

 private:
  void QueueKeysUpTo(uint64_t frameNumber);
  // Throws pc::Stop when a signal came in or the window was closed.
  void CheckForStop();
  [[noreturn]] void Stop(StopReason reason);
  // Frame `frameNumber` is done with; stops at --frames.
  void Shown(uint64_t frameNumber);

  pc::Keyboard& keyboard_;
  RunPlan plan_;
  size_t nextKey_ = 0;
  std::span<FrameSink* const> sinks_;
  RealTime* realTime_;
  std::FILE* dosOutput_;
  PendingSignal pendingSignal_;
  uint64_t lineFeeds_ = 0;
  uint64_t lastFrame_ = 0;
  StopReason stopReason_ = StopReason::None;
  int stopSignal_ = 0;
};

}  // namespace front
