// A recording that codes its frames on a thread of its own, so that the
// window keeps presenting on time while a GIF or a video is being made.
// Frames are copied into a short queue; when the coder falls behind, the
// queue fills and Consume waits: no frame is ever dropped. An error on the
// coder's thread comes out of the next Consume or of Commit.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/record/recording.h"

namespace app {

class BackgroundRecording final : public Recording {
 public:
  static constexpr size_t QueuedFrames = 32;

  explicit BackgroundRecording(std::unique_ptr<Recording> recording);
  // Stops the thread; frames still queued are dropped with the recording.
  ~BackgroundRecording() override;

  void Consume(const pc::Frame& frame) override;
  // Waits for the queue to empty, then commits.
  void Commit() override;

 private:
  void Work();
  void RethrowError();

  std::unique_ptr<Recording> recording_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<pc::Frame>> queue_;
  std::vector<std::unique_ptr<pc::Frame>> spare_;  // copies to reuse
  bool busy_ = false;  // the thread is recording a frame
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread worker_;
};

}  // namespace app
