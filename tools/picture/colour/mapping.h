// Gives every pixel of a fitted picture its colour number: 0 where it is
// transparent, k where palette colour k - 1 is nearest in Oklab; with
// dithering, Floyd-Steinberg error diffusion (serpentine, in linear light,
// among opaque pixels only).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture/colour/oklab.h"
#include "tools/picture/rgba_picture.h"
#include "tools/picture/colour/six_bit_colour.h"

namespace tools {

using ColourNumbers = std::vector<uint8_t>;  // one a pixel, row by row

// The Oklab colour of every pixel, row by row (transparent ones left
// black): worked out once for a canvas that is rendered many times.
using PixelColours = std::vector<Oklab>;
PixelColours OklabOfPixels(const RgbaPicture& canvas);

ColourNumbers MapColours(const RgbaPicture& canvas, const std::vector<SixBitColour>& palette, bool dither);
ColourNumbers MapColours(const RgbaPicture& canvas, const PixelColours& pixels,
                         const std::vector<SixBitColour>& palette, bool dither);

// The mean Oklab distance between the opaque pixels and their colours.
double MeanColourError(const RgbaPicture& canvas, const ColourNumbers& numbers,
                       const std::vector<SixBitColour>& palette);
double MeanColourError(const RgbaPicture& canvas, const PixelColours& pixels, const ColourNumbers& numbers,
                       const std::vector<SixBitColour>& palette);

}  // namespace tools
