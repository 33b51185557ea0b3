// Writes small PNG files in memory for the tests, of any size, colour type
// and bit depth, so that every rule of the importer can be shown a file that
// breaks it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/picture/indexed_picture.h"
#include "tools/common/problem.h"

namespace test {

struct PngLayout {
  int width = tools::PictureWidth;
  int height = tools::PictureHeight;
  int colourType = 3;  // indexed
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::array<uint8_t, 3>> palette;  // 8-bit PLTE entries (indexed only)
  std::vector<uint8_t> rows;  // packed as the colour type and bit depth say; zeros if empty
  // tRNS: the alpha of the first PLTE entries (indexed), or the one grey
  // level that is transparent (greyscale).
  std::vector<uint8_t> paletteAlpha;
  int transparentGrey = -1;
};

tools::Bytes WritePng(const PngLayout& layout);

// The PLTE entries of a 6-bit palette, widened as a paint program shows them.
std::vector<std::array<uint8_t, 3>> WidenedPalette(const std::array<uint8_t, 768>& palette);

// An indexed PNG of the picture, 256 PLTE entries.
tools::Bytes PngOfPicture(const tools::IndexedPicture& picture, bool interlaced = false);

}  // namespace test
