/*
 * Packs the DAC's red, green and blue triples into 32-bit pixels.
 */
#include "app/frames/display_colours.h"

namespace app {

std::array<uint32_t, 256> XrgbPalette(const std::array<uint8_t, 768>& dac) {
  std::array<uint32_t, 256> palette{};
  for (int entry = 0; entry < 256; ++entry) {
    // Entry 1 reads bytes 3 to 5; components 63, 0, 0 become 00FF0000h.
    palette[entry] = uint32_t(WidenDacComponent(dac[entry * 3])) << 16 |
                     uint32_t(WidenDacComponent(dac[entry * 3 + 1])) << 8 |
                     WidenDacComponent(dac[entry * 3 + 2]);
  }
  return palette;
}

}  // namespace app
