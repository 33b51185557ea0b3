// .BIN art: character and attribute per cell, row by row, `width` cells a
// row (80, or twice SAUCE's FileType for BinaryText), as many rows as the
// data holds.
#pragma once

#include "tools/art/art_window.h"
#include "tools/common/problem.h"

namespace tools {

// The art's height in rows; a problem unless the data is whole rows.
Result<int64_t> DrawBinArt(const uint8_t* data, size_t size, int64_t width, ArtWindow& window);

}  // namespace tools
