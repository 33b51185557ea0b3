/*
 * Integer division rounds sizes and offsets down, so an odd leftover pixel goes to the right or
 * bottom bar.
 */
#include "app/window/picture_placement.h"

#include <algorithm>

namespace app {
namespace {

constexpr int UnitWidth = 320;
constexpr int UnitHeight = 240;

}  // namespace

SDL_Rect LetterboxFor(int width, int height) {
  SDL_Rect rect{0, 0, width, height};
  if (width * 3 > height * 4) {
    rect.w = height * 4 / 3;
    rect.x = (width - rect.w) / 2;
  } else {
    rect.h = width * 3 / 4;
    rect.y = (height - rect.h) / 2;
  }
  return rect;
}

SDL_Rect IntegerScaledFor(int width, int height) {
  // For 1000 x 700 this is min(3, 2) = 2: a 640 x 480 picture at (180, 110).
  const int factor = std::min(width / UnitWidth, height / UnitHeight);
  if (factor < 1) return LetterboxFor(width, height);
  const int w = factor * UnitWidth;
  const int h = factor * UnitHeight;
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace app
