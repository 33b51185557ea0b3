/*
 * Converts between Oklab and 6-bit colours by way of 8-bit sRGB, where a 6-bit value counts as
 * what it widens to.
 */
#include "tools/picture/colour/six_bit_colour.h"

#include <cstdlib>

namespace tools {

uint8_t NearestSixBits(uint8_t eight) {
  int six = (eight * 63 + 127) / 255;
  int best = six;
  // Widened values are not evenly spaced (15 gives 60, 16 gives 65), so the neighbours are
  // compared too. A tie keeps the first guess: 67 lies midway between 65 and 69 and stays 17.
  for (int candidate = six - 1; candidate <= six + 1; ++candidate) {
    if (candidate < 0 || candidate > 63) {
      continue;
    }
    int error = std::abs(WidenSixBits(static_cast<uint8_t>(candidate)) - eight);
    if (error < std::abs(WidenSixBits(static_cast<uint8_t>(best)) - eight)) {
      best = candidate;
    }
  }
  return static_cast<uint8_t>(best);
}

SixBitColour SixBitColourOf(const Oklab& lab) {
  LinearRgb linear = LinearOfOklab(lab);
  return {NearestSixBits(SrgbOfLinear(linear.r)), NearestSixBits(SrgbOfLinear(linear.g)),
          NearestSixBits(SrgbOfLinear(linear.b))};
}

Oklab OklabOf(const SixBitColour& colour) {
  return OklabOfSrgb(WidenSixBits(colour.r), WidenSixBits(colour.g), WidenSixBits(colour.b));
}

}  // namespace tools
