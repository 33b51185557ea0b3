/*
 * Saves each frame as its own PNG in a temporary directory, through an RGB buffer reused from
 * frame to frame.
 */
#include "app/recorder.h"

#include <cstdio>

#include "app/png_writer.h"

namespace app {

std::string RecordedFrameName(uint64_t frameNumber) {
  char name[40];
  // Six digits are a minimum: 42 gives frame-000042.png, 1234567 gives frame-1234567.png.
  std::snprintf(name, sizeof name, "frame-%06llu.png",
                static_cast<unsigned long long>(frameNumber));
  return name;
}

Recorder::Recorder(const std::filesystem::path& directory)
    : directory_(directory, "directory") {}

void Recorder::Consume(const pc::Frame& frame) {
  const PictureView picture = picture_.Compose(frame, frame.number);
  PictureToRgb(picture, frame.dac, rgb_);
  WriteRgbPng(directory_.temporary() / RecordedFrameName(frame.number), picture.width,
              picture.height, rgb_);
}

}  // namespace app
