// Colours as the screen shows them: a picture with an embedded ICC profile
// (a Display P3 or wide-gamut photo) is converted to sRGB through Little CMS;
// CMYK samples become RGB through their profile, or, without one, by taking
// each ink off white.
#pragma once

#include <vector>

#include "tools/common/problem.h"
#include "tools/picture/rgba_picture.h"

namespace tools {

// Converts RGBA pixels from the profile's RGB space to sRGB, keeping alpha.
// A profile that is damaged, or not of an RGB space (a greyscale one), is
// left unused: the pixels are taken as sRGB.
void ConvertRgbToSrgb(RgbaPicture& picture, const std::vector<uint8_t>& profile);

// CMYK pixels (4 bytes each, 255 full ink; `inverted`: 0 full ink, as
// Adobe's applications write them) into the picture's RGB, opaque.
void ConvertCmykToSrgb(const std::vector<uint8_t>& cmyk, bool inverted, const std::vector<uint8_t>& profile,
                       RgbaPicture& picture);

}  // namespace tools
