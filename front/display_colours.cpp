/*
 * Converts 6-bit DAC components to 8-bit colours, as packed palettes or as a run of RGB bytes. The
 * two palette functions share PackedPalette and differ in shifts and fill alone. PictureToRgb
 * instead looks up each dot's entry and writes three bytes.
 */
#include "front/display_colours.h"

namespace front {
namespace {

// Each entry's widened components at the given bit positions, over `fill`.
std::array<uint32_t, 256> PackedPalette(const std::array<uint8_t, 768>& dac, int redShift,
                                        int greenShift, int blueShift, uint32_t fill) {
  std::array<uint32_t, 256> palette{};
  for (int entry = 0; entry < 256; ++entry) {
    // Components 63, 0, 32 widen to FFh, 00h, 82h: 00FF0082h from XrgbPalette, FF8200FFh from
    // RgbaPalette.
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

void PictureToRgb(const PictureView& picture, const std::array<uint8_t, 768>& dac,
                  std::vector<uint8_t>& rgb) {
  // Widening the 768 components once leaves only a table lookup and three copies for each dot.
  std::array<uint8_t, 768> widened;
  for (size_t i = 0; i < dac.size(); ++i) widened[i] = WidenDacComponent(dac[i]);
  const size_t dots = size_t(picture.width) * size_t(picture.height);
  if (rgb.size() != dots * 3) rgb.resize(dots * 3);
  uint8_t* out = rgb.data();
  for (size_t dot = 0; dot < dots; ++dot, out += 3) {
    const uint8_t* colour = &widened[picture.dacEntries[dot] * 3];
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
  }
}

}  // namespace front
