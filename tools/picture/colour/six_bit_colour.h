// A colour as the VGA's DAC holds it: red, green, blue of 0..63 each, shown
// as 8-bit values by the widening v << 2 | v >> 4.
#pragma once

#include <cstdint>

#include "tools/picture/colour/oklab.h"

namespace tools {

struct SixBitColour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  bool operator==(const SixBitColour&) const = default;
};

constexpr uint8_t WidenSixBits(uint8_t six) {
  return static_cast<uint8_t>(six << 2 | six >> 4);
}

// The 6-bit value whose widening is nearest to an 8-bit one.
uint8_t NearestSixBits(uint8_t eight);

// The nearest 6-bit colour of an Oklab colour (clipped to sRGB).
SixBitColour SixBitColourOf(const Oklab& lab);

Oklab OklabOf(const SixBitColour& colour);

}  // namespace tools
