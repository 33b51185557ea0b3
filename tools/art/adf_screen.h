// ArtWorx art (.ADF): a version byte (1), a 64-colour palette (192 bytes of
// red, green, blue, 0..63), a font of 256 glyphs of 16 lines (4,096 bytes),
// then the cells, character and attribute, 80 a row. The 16 text colours
// are the EGA entries 0, 1, 2, 3, 4, 5, 20, 7 and 56..63 of its palette,
// as the attribute registers of the text mode select them. Its attribute
// bit 7 is a bright background (iCE colours). It has no id of its own:
// it is known by its name.
#pragma once

#include "tools/art/art_looks.h"

namespace tools {

inline constexpr size_t AdfCellsAt = 1 + 192 + 4096;

// Bytes [0, size) of an .ADF file (its SAUCE record left out).
Result<ArtWithLooks> ReadAdf(const uint8_t* data, size_t size);

}  // namespace tools
