/*
 * Makes 6-bit components by dropping the low two bits and accepts each only if widening gives the
 * 8-bit value back, so no colour is silently rounded; the first that fails ends the conversion.
 */
#include "tools/picture/png_import.h"

#include <string>

namespace tools {

Result<std::array<uint8_t, PaletteBytes>> SixBitPaletteOf(const IndexedPicture& eightBit) {
  static constexpr const char* ComponentNames[] = {"red", "green", "blue"};
  std::array<uint8_t, PaletteBytes> palette{};
  for (int entry = 0; entry < 256; ++entry) {
    for (int c = 0; c < 3; ++c) {
      uint8_t eight = eightBit.palette[static_cast<size_t>(3 * entry + c)];
      uint8_t six = static_cast<uint8_t>(eight >> 2);
      // 130 gives 32, which widens to 130 and passes; 131 also gives 32 and is refused.
      if (WidenComponent(six) != eight) {
        return Problem{"", "palette entry " + std::to_string(entry) + " " + ComponentNames[c] +
                               " is " + std::to_string(eight) +
                               ", not a 6-bit value widened to 8 bits (v << 2 | v >> 4; " +
                               std::to_string(six) + " widens to " +
                               std::to_string(WidenComponent(six)) + ")"};
      }
      palette[static_cast<size_t>(3 * entry + c)] = six;
    }
  }
  return palette;
}

}  // namespace tools
