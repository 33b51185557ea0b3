// Nearest-neighbour scaling of 32-bit pixels, for windows drawn without a
// GPU: output pixel (x, y) shows source pixel (x * sourceWidth / width,
// y * sourceHeight / height). A picture can be drawn whole or a part of a
// source row at a time.
#pragma once

#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <vector>

namespace app {

struct PixelBuffer {
  uint32_t* pixels;
  int width;
  int height;
  int pitch;  // bytes per row
};

class NearestScaler {
 public:
  // Sets the sizes scaled between; nothing is done when they are as before.
  void SetSizes(int sourceWidth, int sourceHeight, int width, int height);
  // Draws all of `source` (rows of sourceWidth pixels).
  void Scale(const uint32_t* source, int sourceWidth, int sourceHeight, const PixelBuffer& out);
  // Draws pixels from..to-1 of source row `row` (`sourceRow` points at the
  // row's first pixel) where they show in `out`, at the sizes set last.
  // Returns the rectangle of `out` written, empty when they do not show.
  SDL_Rect ScaleSpan(const uint32_t* sourceRow, int row, int from, int to, const PixelBuffer& out);
  // The same for a row of indices into `palette`.
  SDL_Rect ScaleSpan(const uint8_t* indexRow, const uint32_t* palette, int row, int from, int to,
                     const PixelBuffer& out);

 private:
  // Writes the output columns of source pixels from..to-1, whose colours
  // `colourOf(x)` gives, into `target`, one output row.
  template <typename ColourOf>
  void ExpandSpan(ColourOf colourOf, int from, int to, uint32_t* target) const;
  template <typename ColourOf>
  SDL_Rect ScaleSpanOf(ColourOf colourOf, int row, int from, int to, const PixelBuffer& out);

  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  int widestColumn_ = 0;  // the most output columns one source column covers
  // The first output column showing each source column, and one past the
  // last (sourceWidth + 1 entries); the same for rows.
  std::vector<int> columnStart_;
  std::vector<int> rowStart_;
};

}  // namespace app
