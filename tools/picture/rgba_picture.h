// A picture as the readers deliver it, whatever file it came from: width x
// height pixels of 8-bit red, green, blue and alpha (255 opaque), row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 4 bytes a pixel
  // Not 0: the sides in the file, which was decoded smaller (a JPEG's
  // scaled decode).
  int fileWidth = 0;
  int fileHeight = 0;
  // Frames in the file it came from: of an animation only the first is read.
  int frames = 1;

  RgbaPicture() = default;
  RgbaPicture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {}

  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
  const uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

// On the fitted canvas every pixel is either transparent (alpha 0) or opaque
// (alpha 255): partly transparent pixels are blended over black, and only
// those of alpha below TransparentBelow (3 %) become transparent, the
// background where the stars shine through.
inline constexpr uint8_t TransparentBelow = 8;
inline constexpr uint8_t OpaqueAlpha = 128;

}  // namespace tools
