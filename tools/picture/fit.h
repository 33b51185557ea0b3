// Fits a picture of any size to the show's 640 x 200: scaled to fit keeping
// its shape and centred (the default), scaled to cover and cropped (fill), or
// taken pixel for pixel, cropped or padded (no scaling, optionally at X,Y).
// What the picture does not cover stays transparent: colour 0, where the
// stars show. The text band (rows 172..199, columns 156..475) is kept empty:
// a picture that would cover it is fitted into the rows above it instead,
// or, under the text, keeps all 200 rows and has the band cleared.
#pragma once

#include <optional>
#include <string_view>

#include "tools/picture/rgba_picture.h"

namespace tools {

enum class Scaling { Fit, Fill, None };

struct Position {
  int x = 0;
  int y = 0;
};

// A box smaller than 640 x 200 for the picture, centred where it would go.
struct Size {
  int width = 0;
  int height = 0;
};

struct FitOptions {
  Scaling scaling = Scaling::Fit;
  std::optional<Position> at;  // with Scaling::None: the picture's top-left
  bool underText = false;
  // With Scaling::Fit or Fill: fit into (or cover) this box rather than
  // the whole 640 x 200.
  std::optional<Size> box;
};

enum class TextBand {
  Untouched,  // the picture does not reach the band
  Above,      // fitted into rows 0..171
  Cleared,    // all 200 rows, the band's pixels cleared
};

struct FittedPicture {
  RgbaPicture canvas;  // 640 x 200; alpha 0 (transparent) or 255
  // The picture's part of the canvas.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  TextBand band = TextBand::Untouched;
};

FittedPicture FitPicture(const RgbaPicture& source, const FitOptions& options);

// "X,Y" as --at takes it: two whole numbers of at most five digits, either
// may be negative; none for anything else.
std::optional<Position> ParsePosition(std::string_view text);

// "W x H" (or "WxH") as --size takes it: 1..640 by 1..200; none for
// anything else.
std::optional<Size> ParseSize(std::string_view text);

// Whether a canvas has an opaque pixel in the text band.
bool CoversTextBand(const RgbaPicture& canvas);

}  // namespace tools
