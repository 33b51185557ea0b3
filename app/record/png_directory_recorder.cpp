/*
 * Writes each frame as a numbered PNG from a pool of workers fed by one queue. Consume only
 * queues; the workers compose, encode and write into the temporary directory, in no fixed order of
 * completion, and Commit renames it once the queue is drained.
 */
#include "app/record/png_directory_recorder.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/frames/png_writer.h"
#include "app/frames/recorded_picture.h"
#include "app/messages/fatal_error.h"

namespace app {

std::string RecordedFrameName(uint64_t frameNumber) {
  char name[40];
  // Six digits are a minimum: frame 1234567 gives "frame-1234567.png".
  std::snprintf(name, sizeof name, "frame-%06llu.png",
                static_cast<unsigned long long>(frameNumber));
  return name;
}

int PngDirectoryRecorder::DefaultWorkers() {
  // With 8 cores, 7 is cut to 4; an unknown count, reported as 0, gives -1 and is raised to 1.
  return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
}

PngDirectoryRecorder::PngDirectoryRecorder(const std::filesystem::path& directory,
                                           std::optional<int> scale, int workers)
    : directory_(directory, "directory"),
      scale_(scale),
      queue_(2 * size_t(std::max(workers, 1)), workers, [this] { return MakeWorker(); }) {}

void PngDirectoryRecorder::Consume(const pc::Frame& frame) {
  queue_.Push(frame);
}

void PngDirectoryRecorder::Commit() {
  queue_.Drain();
  directory_.Commit();
}

FrameQueue::Worker PngDirectoryRecorder::MakeWorker() {
  // The picture and the PNG buffer live in the closure, so each worker reuses its own without
  // locking.
  return [this, picture = RecordedPicture(RecordFormat::PngDirectory, scale_),
          png = std::vector<uint8_t>()](const pc::Frame& frame) mutable {
    Record(frame, picture, png);
  };
}

void PngDirectoryRecorder::Record(const pc::Frame& frame, RecordedPicture& picture,
                                  std::vector<uint8_t>& png) {
  EncodePalettePng(picture.Compose(frame, frame.number), frame.dac, png);
  try {
    WriteFileBytes(directory_.temporary() / RecordedFrameName(frame.number), png);
  } catch (const FatalError& failure) {
    // Name the directory the user gave, not the temporary one beside it.
    std::string reason = failure.what();
    // Keeps what follows the last ": ", so "a: b: disk full" becomes "disk full".
    reason = reason.substr(reason.rfind(": ") + 2);
    throw FatalError("cannot write directory " + directory_.target().string() + ": " + reason);
  }
}

}  // namespace app
