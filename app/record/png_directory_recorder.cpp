#include "app/record/png_directory_recorder.h"

#include <cstdio>

#include "app/frames/png_writer.h"
#include "app/messages/fatal_error.h"

namespace app {

std::string RecordedFrameName(uint64_t frameNumber) {
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06llu.png",
                static_cast<unsigned long long>(frameNumber));
  return name;
}

PngDirectoryRecorder::PngDirectoryRecorder(const std::filesystem::path& directory,
                                           std::optional<int> scale)
    : directory_(directory, "directory"), picture_(RecordFormat::PngDirectory, scale) {}

void PngDirectoryRecorder::Consume(const pc::Frame& frame) {
  const PictureView picture = picture_.Compose(frame, frame.number);
  PictureToRgb(picture, frame.dac, rgb_);
  try {
    WriteRgbPng(directory_.temporary() / RecordedFrameName(frame.number), picture.width,
                picture.height, rgb_);
  } catch (const FatalError& error) {
    // Name the directory the user gave, not the temporary one beside it.
    std::string reason = error.what();
    reason = reason.substr(reason.rfind(": ") + 2);
    throw FatalError("cannot write directory " + directory_.target().string() + ": " + reason);
  }
}

}  // namespace app
