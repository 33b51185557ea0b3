// The picture a recording (or a screenshot) keeps of a frame: the screen's
// DAC entries at the size --record and --scale ask for (front::ScalePicture).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/record_format.h"
#include "front/scaled_picture.h"
#include "front/screen_picture.h"
#include "pc/frame.h"

namespace app {

using front::PictureSize;
using front::ScalePicture;

// A directory keeps the adapter's sizes unless scaled: graphics N x 320 by
// N x 240, text N x 720 by N x 540. A single file is N x 320 by N x 240
// throughout (N 3 unless given), text fitted into it.
PictureSize RecordedPictureSize(RecordFormat format, std::optional<int> scale, bool text);

class RecordedPicture {
 public:
  RecordedPicture(RecordFormat format, std::optional<int> scale)
      : format_(format), scale_(scale) {}
  // Valid until the next call or until `frame` changes.
  front::PictureView Compose(const pc::Frame& frame, uint64_t blinkFrame);

 private:
  RecordFormat format_;
  std::optional<int> scale_;
  front::ScreenPicture screen_;
  std::vector<uint8_t> scaled_;
};

}  // namespace app
