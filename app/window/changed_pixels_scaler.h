// Nearest-neighbour scaling of a palette picture into a buffer that keeps
// what was drawn in it (the window's own buffer): after the first picture
// only the pixels whose colour changed (a new index, or a palette entry
// that changed) are drawn again, and the rectangles around them are handed
// back, so that only those reach the display. Pictures are compared by
// their indices, a quarter of the memory their colours take.
#pragma once

#include <SDL2/SDL_rect.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/window/nearest_scaler.h"

namespace app {

using Palette = std::array<uint32_t, 256>;

class ChangedPixelsScaler {
 public:
  // Forgets what the buffer holds: the next Draw writes all of it.
  void Forget() { held_.clear(); }
  // Brings `out` to show `indices` (width x height, row by row) in the
  // colours of `palette`, scaled to out's size. `out` must hold what the
  // last Draw left there unless Forget was called since or a size has
  // changed. Returns the rectangles written, in out's coordinates, valid
  // until the next Draw.
  const std::vector<SDL_Rect>& Draw(const uint8_t* indices, const Palette& palette, int width,
                                    int height, const PixelBuffer& out);

 private:
  // Sets a bit in changed_ for each pixel of the row whose colour changed.
  void MarkChanges(const uint8_t* now, const uint8_t* before, int count, bool paletteChanged);
  void Add(const SDL_Rect& span);

  NearestScaler scaler_;
  std::vector<uint8_t> held_;  // the picture `out` shows, at its own size
  Palette heldPalette_{};
  std::array<bool, 256> entryChanged_{};
  int width_ = 0;
  int height_ = 0;
  int outWidth_ = 0;
  int outHeight_ = 0;
  std::vector<SDL_Rect> written_;
  std::vector<uint64_t> changed_;  // a row's changed pixels, a bit each
};

}  // namespace app
