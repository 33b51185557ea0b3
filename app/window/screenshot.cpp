#include "app/window/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "app/files/file_mode.h"
#include "app/frames/png_writer.h"
#include "app/frames/recorded_picture.h"
#include "app/messages/fatal_error.h"

namespace app {
namespace {

// Claims the first free name from `number` on; returns its path.
std::filesystem::path ClaimName(const std::filesystem::path& directory, unsigned& number) {
  for (;; ++number) {
    const std::filesystem::path path = directory / ScreenshotName(number);
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
    if (descriptor >= 0) {
      close(descriptor);
      ++number;
      return path;
    }
    if (errno != EEXIST) {
      throw FatalError(WithSystemReason("cannot save a screenshot as " + path.string(), errno));
    }
  }
}

}  // namespace

std::string ScreenshotName(unsigned number) {
  char name[32];
  std::snprintf(name, sizeof name, "bbsad-%04u.png", number);
  return name;
}

std::filesystem::path Screenshots::Save(const pc::Frame& frame, uint64_t blinkFrame) {
  RecordedPicture picture(RecordFormat::PngDirectory, scale_);
  const PictureView view = picture.Compose(frame, blinkFrame);
  std::vector<uint8_t> rgb;
  PictureToRgb(view, frame.dac, rgb);

  const std::filesystem::path path = ClaimName(directory_, nextNumber_);
  std::error_code ignored;
  std::string pattern = path.string() + ".tmp-XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) {
    const int reason = errno;
    std::filesystem::remove(path, ignored);
    throw FatalError(WithSystemReason("cannot save a screenshot as " + path.string(), reason));
  }
  fchmod(descriptor, NewFileMode());
  close(descriptor);
  const std::filesystem::path temporary = pattern;
  try {
    WriteRgbPng(temporary, view.width, view.height, rgb);
  } catch (...) {
    std::filesystem::remove(temporary, ignored);
    std::filesystem::remove(path, ignored);
    throw;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int reason = errno;
    std::filesystem::remove(temporary, ignored);
    std::filesystem::remove(path, ignored);
    throw FatalError(WithSystemReason("cannot save a screenshot as " + path.string(), reason));
  }
  return path;
}

}  // namespace app
