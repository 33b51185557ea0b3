#include "front/display_colours.h"

namespace front {
namespace {

// Each entry's widened components at the given bit positions, over `fill`.
std::array<uint32_t, 256> PackedPalette(const std::array<uint8_t, 768>& dac, int redShift,
                                        int greenShift, int blueShift, uint32_t fill) {
  std::array<uint32_t, 256> palette{};
  for (int entry = 0; entry < 256; ++entry) {
    palette[entry] = fill | uint32_t(WidenDacComponent(dac[entry * 3])) << redShift |
                     uint32_t(WidenDacComponent(dac[entry * 3 + 1])) << greenShift |
                     uint32_t(WidenDacComponent(dac[entry * 3 + 2])) << blueShift;
  }
  return palette;
}

}  // namespace

std::array<uint32_t, 256> XrgbPalette(const std::array<uint8_t, 768>& dac) {
  return PackedPalette(dac, 16, 8, 0, 0);
}

std::array<uint32_t, 256> RgbaPalette(const std::array<uint8_t, 768>& dac) {
  return PackedPalette(dac, 0, 8, 16, 0xFF000000u);
}

}  // namespace front
