// XBin art: a header ("XBIN", 1Ah, width and height in cells as little-endian
// words, the font's height in rows, flags), then a 16-colour palette (48
// bytes of 6-bit components, flag 01h), a font (256 characters of that many
// rows, flag 02h; 512 with flag 10h), then the cells, character and
// attribute, row by row, plain or (flag 04h) in runs: a count byte whose top
// two bits say what repeats (00 nothing: n cells follow; 40h the character,
// then n attributes; 80h the attribute, then n characters; C0h both, one
// cell) and whose low six bits are n - 1. Flag 08h: iCE colours.
#pragma once

#include <cstdint>

#include "tools/art/art_looks.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr size_t XBinHeaderBytes = 11;

struct XBinArt {
  int64_t width = 0;
  int64_t height = 0;
  bool iceColours = false;
  Bytes cells;           // width x height, character and attribute
  ArtLooks looks;        // its own palette and font, if it has them
};

// Whether `data` begins with the XBin id.
bool IsXBin(const uint8_t* data, size_t size);

// Bytes [0, size) of an XBin file (its SAUCE record left out). A font of
// 512 characters gives its first 256, with a note.
Result<XBinArt> ReadXBin(const uint8_t* data, size_t size);

}  // namespace tools
