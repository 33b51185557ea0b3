// Ctrl+F5: the picture on screen as bbsad-0001.png, bbsad-0002.png, ... in
// a directory, never over an existing file: the next free name is claimed
// with O_EXCL, the PNG written to a hidden temporary beside it and renamed
// onto the claimed name, so that no half-written picture is ever seen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "pc/frame.h"

namespace app {

// "bbsad-0042.png"
std::string ScreenshotName(unsigned number);

class Screenshots {
 public:
  // `scale`: as --scale for a directory (none: the adapter's own sizes).
  Screenshots(std::filesystem::path directory, std::optional<int> scale)
      : directory_(std::move(directory)), scale_(scale) {}

  // Saves `frame` (text blinking by `blinkFrame`); returns the file's path.
  // Throws FatalError when it cannot be written (nothing is left then).
  std::filesystem::path Save(const pc::Frame& frame, uint64_t blinkFrame);

 private:
  std::filesystem::path directory_;
  std::optional<int> scale_;
  unsigned nextNumber_ = 1;  // the names below it are known to be taken
};

}  // namespace app
