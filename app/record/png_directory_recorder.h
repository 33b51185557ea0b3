// --record DIR: every displayed frame as DIR/frame-000001.png, ...; the
// frames go to a temporary sibling directory that Commit() renames to DIR.
// They are 8-bit palette PNGs, coded and written by a small pool of worker
// threads that take the frames in order; the show goes on meanwhile. Frames
// are copied into a short queue: when the workers fall behind it fills and
// Consume waits, so that no frame is dropped. The first error comes out of
// the next Consume or of Commit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/files/pending_directory.h"
#include "app/frames/recorded_picture.h"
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
  ~PngDirectoryRecorder() override;

  void Consume(const pc::Frame& frame) override;
  // Waits until every frame is written, then renames the directory into place.
  void Commit() override;

 private:
  void Work();
  // Codes and writes one frame (`lock` is held on entry and on return);
  // returns false when the recording stops.
  bool Record(const pc::Frame& frame, RecordedPicture& picture, std::vector<uint8_t>& png,
              std::unique_lock<std::mutex>& lock);
  void RethrowError();

  PendingDirectory directory_;
  std::optional<int> scale_;
  size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<pc::Frame>> queue_;
  std::vector<std::unique_ptr<pc::Frame>> spare_;  // copies to reuse
  uint64_t handedIn_ = 0;  // frames given to Consume
  uint64_t recorded_ = 0;  // frames written, or failed
  bool stopping_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> workers_;
};

}  // namespace app
