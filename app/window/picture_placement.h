// Where the 4:3 picture goes in a window of a given size.
#pragma once

#include <SDL2/SDL_rect.h>

namespace app {

// The largest 4:3 rectangle centred in an output of width x height.
SDL_Rect LetterboxFor(int width, int height);
// The largest N x 320 by N x 240 (N whole) centred in it; the 4:3
// letterbox when not even 320 x 240 fits.
SDL_Rect IntegerScaledFor(int width, int height);

inline SDL_Rect PictureRectFor(int width, int height, bool integerScale) {
  return integerScale ? IntegerScaledFor(width, height) : LetterboxFor(width, height);
}

}  // namespace app
