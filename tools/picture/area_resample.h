// Resampling by area: each output pixel is the mean of the source area it
// covers, in linear light with alpha premultiplied. Shrinking averages whole
// areas (no pixel is skipped); enlarging by a whole factor repeats each
// source pixel exactly, so pixel art stays sharp.
#pragma once

#include "tools/picture/rgba_picture.h"

namespace tools {

// The part of a source picture that is resampled, in source pixels.
struct SourceArea {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// The source area resampled to width x height pixels. A pixel comes out
// opaque (alpha 255, its colour unpremultiplied) where the covered alpha is
// at least one half, else transparent black.
RgbaPicture ResampleArea(const RgbaPicture& source, const SourceArea& area, int width, int height);

}  // namespace tools
