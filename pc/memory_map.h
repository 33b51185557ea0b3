// The machine's memory map beyond the VGA window: the 8 x 8 font in ROM.
#pragma once

#include <cstdint>

namespace pc {

// Real-mode segment:offset to a 20-bit linear address.
constexpr uint32_t LinearAddress(uint16_t segment, uint16_t offset) {
  return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFF;
}

// Characters 00h..7Fh, then the 1,024 bytes of characters 80h..FFh.
inline constexpr uint16_t FontSegment = 0xF000;
inline constexpr uint16_t FontOffset = 0xE000;
inline constexpr uint32_t FontBytes = 2048;
inline constexpr uint32_t FontBase = LinearAddress(FontSegment, FontOffset);

}  // namespace pc
