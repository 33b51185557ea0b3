// What the screen shows, as DAC entries: the graphics modes' 320 x 200 colour
// indices as they are, the text mode drawn 720 x 400. The presenter and the
// recorder both turn it into colours through the frame's DAC.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/frame.h"

namespace front {

struct PictureView {
  int width = 0;
  int height = 0;
  const uint8_t* dacEntries = nullptr;  // row by row, width per row
};

class ScreenPicture {
 public:
  ScreenPicture();
  // Valid until the next call or until `frame` changes. Text blinks by
  // `blinkFrame` (usually the frame's own number).
  PictureView Compose(const pc::Frame& frame, uint64_t blinkFrame);

 private:
  std::vector<uint8_t> text_;  // one text picture, allocated once
};

}  // namespace front
