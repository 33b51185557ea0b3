// Renders a fitted picture into the show's palette and picture block, and
// searches for the best rendering whose block fits a budget: the colours
// asked for (dithered if asked), else fewer colours, no dithering, light
// smoothing; of the renderings that fit, the one with the least colour error.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "tools/picture/colour/mapping.h"
#include "tools/picture/indexed_picture.h"
#include "tools/picture/colour/palette_quantiser.h"
#include "tools/picture/fit.h"
#include "tools/common/problem.h"

namespace tools {

struct RenderingChoice {
  int colours = 248;  // at most
  bool dithered = false;
  int smoothing = 0;  // 0 .. MostSmoothing
};

struct Rendering {
  RenderingChoice choice;
  int coloursUsed = 0;
  IndexedPicture picture;
  Bytes block;
  double error = 0;  // mean Oklab distance of the opaque pixels
};

// Renders one canvas many times, keeping what the renderings share: the
// pixels' Oklab colours, the quantiser's boxes, and for each colour count
// its palette and the plain mapping to it (smoothing works on a copy).
class Renderer {
 public:
  explicit Renderer(const RgbaPicture& canvas);

  Rendering Render(const RenderingChoice& choice);

  // The number of distinct 6-bit colours of the picture's opaque pixels.
  int DistinctColours() const { return static_cast<int>(quantiser_.samples().size()); }

 private:
  struct Palette {
    std::vector<SixBitColour> colours;
    std::optional<ColourNumbers> nearest;  // the plain mapping, once made
  };
  Palette& PaletteOf(int colours);

  const RgbaPicture& canvas_;
  PixelColours pixels_;
  PaletteQuantiser quantiser_;
  std::map<int, Palette> palettes_;
};

struct RenderingSearch {
  std::optional<Rendering> found;
  size_t simplestBlock = 0;  // the block of the simplest rendering, when none fits
};

// `wanted` is the rendering asked for; `budget` the largest block in bytes.
RenderingSearch FindRendering(Renderer& renderer, const RenderingChoice& wanted, size_t budget);

}  // namespace tools
