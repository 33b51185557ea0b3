// Puts a picture's colours into the block's palette. The fixed entries keep
// their colours (0 black and empty, the glyph blues, the star greys); the
// picture's colours take the 248 free ones. A lone pixel of a value above
// 192 costs two bytes in the picture stream (the run C1h v) instead of one,
// so the colours that stand alone most often get the entries 1..192.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture/colour/mapping.h"
#include "tools/picture/indexed_picture.h"
#include "tools/picture/colour/six_bit_colour.h"

namespace tools {

inline constexpr int FreeEntryCount = 248;

// The free entries, those coded as one-byte literals first.
const std::vector<uint8_t>& FreeEntries();

// The 640 x 200 picture of colour numbers (0 transparent, k palette colour
// k - 1; at most 248 colours) with its palette.
IndexedPicture AssignEntries(const ColourNumbers& numbers, const std::vector<SixBitColour>& palette);

}  // namespace tools
