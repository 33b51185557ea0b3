// --record DIR: every displayed frame as DIR/frame-000001.png, ...; the
// frames go to a temporary sibling directory that Commit() renames to DIR.
// They are 8-bit palette PNGs, coded and written by a small pool of worker
// threads that take the frames in order from a short queue (frame_queue.h);
// the show goes on meanwhile. When the workers fall behind, Consume waits,
// so that no frame is dropped. The first error comes out of the next
// Consume or of Commit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/files/pending_directory.h"
#include "app/frames/recorded_picture.h"
#include "app/record/frame_queue.h"
#include "app/record/recording.h"

namespace app {

// "frame-000042.png"
std::string RecordedFrameName(uint64_t frameNumber);

class PngDirectoryRecorder final : public Recording {
 public:
  // One worker per core but one for the show, at least one and at most four.
  static int DefaultWorkers();

  // `scale`: see RecordedPictureSize (none: the adapter's own sizes).
  explicit PngDirectoryRecorder(const std::filesystem::path& directory,
                                std::optional<int> scale = std::nullopt,
                                int workers = DefaultWorkers());
  // Stops the workers; frames not yet written are dropped with the recording.
  ~PngDirectoryRecorder() override = default;

  void Consume(const pc::Frame& frame) override;
  // Waits until every frame is written, then renames the directory into place.
  void Commit() override;

 private:
  // One worker's way with a frame: coded into its own picture and PNG.
  FrameQueue::Worker MakeWorker();
  void Record(const pc::Frame& frame, RecordedPicture& picture, std::vector<uint8_t>& png);

  PendingDirectory directory_;
  std::optional<int> scale_;
  FrameQueue queue_;  // last: its workers stop before the directory goes
};

}  // namespace app
