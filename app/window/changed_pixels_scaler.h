// Nearest-neighbour scaling into a buffer that keeps what was drawn in it
// (the window's own buffer): after the first picture only the source pixels
// that changed are drawn again, and the rectangles around them are handed
// back, so that only those reach the display.
#pragma once

#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <vector>

#include "app/window/nearest_scaler.h"

namespace app {

class ChangedPixelsScaler {
 public:
  // Forgets what the buffer holds: the next Draw writes all of it.
  void Forget() { held_.clear(); }
  // Brings `out` to show `source` (sourceWidth x sourceHeight, 32-bit
  // pixels) scaled to out's size. `out` must hold what the last Draw left
  // there unless Forget was called since or a size has changed. Returns the
  // rectangles written, in out's coordinates, valid until the next Draw.
  const std::vector<SDL_Rect>& Draw(const uint32_t* source, int sourceWidth, int sourceHeight,
                                    const PixelBuffer& out);

 private:
  void Add(const SDL_Rect& span);

  NearestScaler scaler_;
  std::vector<uint32_t> held_;  // the picture `out` shows, at its own size
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<SDL_Rect> written_;
  std::vector<uint64_t> changed_;  // a row's changed pixels, a bit each
};

}  // namespace app
