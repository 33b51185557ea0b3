// A picture of DAC entries scaled nearest neighbour to another size, so
// that every adapter pixel stays a sharp block (recordings, screenshots and
// the workshop's GIF).
#pragma once

#include <cstdint>
#include <vector>

#include "front/screen_picture.h"

namespace front {

struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Output dot (x, y) of `out` shows source dot (x * w / W, y * h / H).
// Returns a view of `out`, resized to fit.
PictureView ScalePicture(const PictureView& source, PictureSize size, std::vector<uint8_t>& out);

}  // namespace front
