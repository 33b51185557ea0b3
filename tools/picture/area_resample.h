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

// The source area resampled to width x height pixels, soft edges blended
// over black as the show shows them: a pixel whose covered alpha is at
// least TransparentBelow / 255 comes out opaque (alpha 255), its colour
// scaled by that alpha (in sRGB, as a viewer blends it over a dark
// background); a (nearly) fully transparent one is transparent black.
RgbaPicture ResampleArea(const RgbaPicture& source, const SourceArea& area, int width, int height);

// A part of the output: its pixels come out as the whole resampling gives
// them, and the rest stays transparent.
struct OutputWindow {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
RgbaPicture ResampleArea(const RgbaPicture& source, const SourceArea& area, int width, int height,
                         const OutputWindow& window);

}  // namespace tools
