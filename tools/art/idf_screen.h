// iCE Draw art (.IDF): a 12-byte header (04h, "1.4", then the art's first
// and last column and row, x1, y1, x2, y2, as little-endian words), the
// cells, character and attribute, x2 - x1 + 1 a row, coded in runs: the
// cell 01h 00h is followed by a count word and the cell it repeats. The
// file ends with a font of 256 glyphs of 16 lines (4,096 bytes) and a
// 16-colour palette (48 bytes of 0..63). Its attribute bit 7 is a bright
// background (iCE colours).
#pragma once

#include "tools/art/art_looks.h"

namespace tools {

inline constexpr size_t IdfHeaderBytes = 12;
inline constexpr size_t IdfTrailerBytes = EndScreenFontBytes + EndScreenPaletteBytes;

// Whether `data` begins with the iCE Draw id.
bool IsIdf(const uint8_t* data, size_t size);

// Bytes [0, size) of an .IDF file (its SAUCE record left out).
Result<ArtWithLooks> ReadIdf(const uint8_t* data, size_t size);

}  // namespace tools
