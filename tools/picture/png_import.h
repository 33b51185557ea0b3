// Reads the logo from an indexed PNG: 640 x 200, colour type 3, bit depth 8.
// Its PLTE becomes the 6-bit palette; every 8-bit component must be the exact
// widening of a 6-bit one (v8 = v6 << 2 | v6 >> 4), which is how a component
// above 63 shows in an 8-bit file. Entries past a short PLTE are (0,0,0).
#pragma once

#include <optional>

#include "tools/picture/indexed_picture.h"
#include "tools/common/problem.h"

namespace tools {

Result<IndexedPicture> ImportIndexedPng(const Bytes& file);

// The same file with its PLTE as it is, 8-bit components, unchecked (each
// PNG reader has its own: libpng's on the host, the workshop page's).
Result<IndexedPicture> ReadShowSizedIndexedPng(const Bytes& file);

inline constexpr int IndexedPngColourType = 3;
inline constexpr int IndexedPngBitDepth = 8;

// The header's problem, if it is not 640 x 200, indexed, 8 bits
// (png_import_rules.cpp, which needs no PNG library).
std::optional<Problem> IndexedPngHeaderProblem(long long width, long long height, int colourType, int bitDepth);

// The file's 8-bit PLTE as 6-bit components, each the exact widening of
// one, or the entry and component that is not (png_import_palette.cpp, which
// needs no PNG library).
Result<std::array<uint8_t, PaletteBytes>> SixBitPaletteOf(const IndexedPicture& eightBit);

// The 8-bit form of a 6-bit component, as a paint program shows it.
constexpr uint8_t WidenComponent(uint8_t six) {
  return static_cast<uint8_t>(six << 2 | six >> 4);
}

}  // namespace tools
