// What the DAC's 6-bit components look like on an 8-bit-per-channel screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "front/screen_picture.h"

namespace front {

// 0..63 to 0..255, the top bits repeated below: 63 is 255, 0 is 0.
constexpr uint8_t WidenDacComponent(uint8_t component) {
  component &= 0x3F;
  return uint8_t((component << 2) | (component >> 4));
}

// The 256 DAC entries as 00RRGGBBh, for a 32-bit texture.
std::array<uint32_t, 256> XrgbPalette(const std::array<uint8_t, 768>& dac);
// The 256 DAC entries as FFBBGGRRh: on a little-endian machine the bytes
// R, G, B, 255 of a canvas's ImageData (the web page).
std::array<uint32_t, 256> RgbaPalette(const std::array<uint8_t, 768>& dac);

// Fills `rgb` (resized only when the size changes) with the picture's colours
// from the 6-bit DAC, widened to 8 bits: red, green, blue for each dot.
void PictureToRgb(const PictureView& picture, const std::array<uint8_t, 768>& dac,
                  std::vector<uint8_t>& rgb);

}  // namespace front
