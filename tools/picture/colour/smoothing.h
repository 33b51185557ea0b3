// Light smoothing of a picture's colour numbers, so that it codes into longer
// runs: a pixel takes the colour that most of its eight neighbours share,
// if enough of them share it and it looks close. Transparent pixels and the
// picture's outline are never changed.
#pragma once

#include <vector>

#include "tools/picture/colour/mapping.h"
#include "tools/picture/colour/six_bit_colour.h"

namespace tools {

// Level 0 leaves the numbers as they are; 1 and 2 smooth more.
inline constexpr int MostSmoothing = 2;

void SmoothColours(ColourNumbers& numbers, int width, int height, const std::vector<SixBitColour>& palette,
                   int level);

}  // namespace tools
