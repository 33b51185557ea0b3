// A PNG's 16-bit samples made 8-bit as the host's reader makes them (its
// libpng scales, not truncates): v x 255 / 65535 to the nearest, so that a
// 16-bit logo gives the host's pixels in the page too.
#pragma once

#include <cstdint>

namespace workshop {

constexpr uint8_t EightBitSample(uint16_t sample) {
  return static_cast<uint8_t>((uint32_t{sample} * 255 + 32767) / 65535);
}

}  // namespace workshop
