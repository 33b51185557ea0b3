// A 320 x 200 picture in the DAC's 6-bit colour, read from an RGB or indexed
// PNG: either the 320 x 200 frame itself or a whole-number enlargement of it
// (an emulator's screenshot may double every pixel).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dos_test {

struct SixBitPicture {
  static constexpr int Width = 320;
  static constexpr int Height = 200;
  // Red, green, blue per pixel, each 0..63, row by row.
  std::vector<uint8_t> rgb;

  const uint8_t* Pixel(int x, int y) const { return &rgb[3 * (Width * y + x)]; }
};

// Reads `path`; on failure returns false with the reason in `problem`.
bool LoadSixBitPicture(const std::filesystem::path& path, SixBitPicture& picture,
                       std::string& problem);

}  // namespace dos_test
