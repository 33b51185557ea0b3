// What the DAC's 6-bit components look like on an 8-bit-per-channel screen,
// and which DAC entries the 16 text colours use.
#pragma once

#include <array>
#include <cstdint>

namespace app {

// 0..63 to 0..255, the top bits repeated below: 63 is 255, 0 is 0.
constexpr uint8_t WidenDacComponent(uint8_t component) {
  component &= 0x3F;
  return uint8_t((component << 2) | (component >> 4));
}

// In mode 03h the BIOS leaves the attribute palette registers mapping text
// colour i to these DAC entries.
inline constexpr std::array<uint8_t, 16> TextColourDacEntries = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The 256 DAC entries as 00RRGGBBh, for a 32-bit texture.
std::array<uint32_t, 256> XrgbPalette(const std::array<uint8_t, 768>& dac);

}  // namespace app
