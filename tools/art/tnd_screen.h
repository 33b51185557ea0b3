// TundraDraw art (.TND): the id (18h, "TUNDRA24"), then a stream of bytes
// drawn at a cursor that runs 80 cells a row, each byte a character in
// the current colours but for four commands: 01h moves the cursor (row,
// then column, each a big-endian 32-bit number); 02h, 04h and 06h draw the
// character after them and set the foreground, the background or both
// (first foreground) before it, each colour 4 bytes, 00h then red, green
// and blue of 0..255. Colours are 24-bit, so the end screen's 16 are
// chosen for the art: those the shown cells use most once each is cut to
// the DAC's 6 bits (ties by the lower value; entry 0 the background used
// most), every cell then taking the nearest of them (squared distance,
// ties by the lower entry).
#pragma once

#include "tools/art/art_looks.h"

namespace tools {

inline constexpr size_t TndIdBytes = 9;
inline constexpr int64_t TndWidth = 80;

// Whether `data` begins with the TundraDraw id.
bool IsTnd(const uint8_t* data, size_t size);

// Bytes [0, size) of a .TND file (its SAUCE record left out); the palette
// is chosen for rows firstRow..firstRow + shownRows - 1 and the columns
// from firstColumn on.
Result<ArtWithLooks> ReadTnd(const uint8_t* data, size_t size, int64_t firstRow, int64_t firstColumn,
                             int64_t shownRows);

}  // namespace tools
