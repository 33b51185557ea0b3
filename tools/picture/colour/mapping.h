// Gives every pixel of a fitted picture its colour number: 0 where it is
// transparent, k where palette colour k - 1 is nearest in Oklab; with
// dithering, Floyd-Steinberg error diffusion (serpentine, in linear light,
// among opaque pixels only).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture/rgba_picture.h"
#include "tools/picture/colour/six_bit_colour.h"

namespace tools {

using ColourNumbers = std::vector<uint8_t>;  // one a pixel, row by row

ColourNumbers MapColours(const RgbaPicture& canvas, const std::vector<SixBitColour>& palette, bool dither);

// The mean Oklab distance between the opaque pixels and their colours.
double MeanColourError(const RgbaPicture& canvas, const ColourNumbers& numbers,
                       const std::vector<SixBitColour>& palette);

}  // namespace tools
