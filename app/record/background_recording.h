// A recording that codes its frames on a thread of its own, so that the
// window keeps presenting on time while a GIF or a video is being made.
// Frames wait in a short queue (frame_queue.h): when the coder falls
// behind, Consume waits and no frame is ever dropped. An error on the
// coder's thread comes out of the next Consume or of Commit.
#pragma once

#include <memory>

#include "app/record/frame_queue.h"
#include "app/record/recording.h"

namespace app {

class BackgroundRecording final : public Recording {
 public:
  static constexpr size_t QueuedFrames = 32;

  explicit BackgroundRecording(std::unique_ptr<Recording> recording);
  // Stops the thread; frames still queued are dropped with the recording.
  ~BackgroundRecording() override = default;

  void Consume(const pc::Frame& frame) override;
  // Waits for the queue to empty, then commits.
  void Commit() override;

 private:
  std::unique_ptr<Recording> recording_;
  FrameQueue queue_;  // last: its thread stops before the recording goes
};

}  // namespace app
