// The logo as the tools see it: 640 x 200 colour indices and a palette of
// 6-bit components, before it is coded into a picture block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

inline constexpr int PictureWidth = 640;
inline constexpr int PictureHeight = 200;
inline constexpr int PaletteBytes = 768;
inline constexpr uint8_t LargestComponent = 63;

struct IndexedPicture {
  std::array<uint8_t, PaletteBytes> palette{};  // red, green, blue per entry, 0..63
  std::vector<uint8_t> pixels = std::vector<uint8_t>(PictureWidth * PictureHeight);  // row by row

  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y * PictureWidth + x)]; }
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * PictureWidth + x)]; }
};

}  // namespace tools
