/*
 * Feeds frames through a one-worker queue into the wrapped recording.
 */
#include "app/record/background_recording.h"

namespace app {

BackgroundRecording::BackgroundRecording(std::unique_ptr<Recording> recording)
    : recording_(std::move(recording)),
      queue_(QueuedFrames, 1, [this] {
        return [this](const pc::Frame& frame) { recording_->Consume(frame); };
      }) {}

void BackgroundRecording::Consume(const pc::Frame& frame) {
  queue_.Push(frame);
}

void BackgroundRecording::Commit() {
  // Throws the worker's error, if any, so a failed recording is not committed.
  queue_.Drain();
  recording_->Commit();
}

}  // namespace app
