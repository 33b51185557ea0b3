/*
 * Takes index and data bytes by turns through one write entry, and combines the stored registers
 * into the DAC entry of each attribute colour.
 */
#include "pc/vga/attribute.h"

namespace pc {

void AttributeController::Write(uint8_t value) {
  if (!flipFlop.dataNext) {
    index = value & IndexBits;
  } else {
    uint8_t selected = index & RegisterBits;
    if (selected < Count) {
      values[selected] = value;
    }
  }
  // Toggles even when registers 15h..1Fh dropped the byte, so later index and data bytes stay in
  // step.
  flipFlop.dataNext = !flipFlop.dataNext;
}

uint8_t AttributeController::ReadData() const {
  uint8_t selected = index & RegisterBits;
  return selected < Count ? values[selected] : 0xFF;
}

std::array<uint8_t, 16> AttributeController::ColourDacEntries() const {
  std::array<uint8_t, 16> entries{};
  uint8_t select = values[ColourSelect];
  bool bits54FromSelect = values[ModeControl] & PaletteBits54;
  for (uint8_t colour = 0; colour < 16; ++colour) {
    uint8_t palette = values[FirstPalette + (colour & values[ColourPlaneEnable] & 0x0F)];
    // Bits 7..6 always from Colour Select bits 3..2; bits 5..4 from the
    // palette register or from Colour Select bits 1..0.
    uint8_t high = static_cast<uint8_t>((select & 0x0C) << 4);
    // Colour Select 05h and palette 3Ah give 5Ah with bits 5..4 from Colour Select, 7Ah without.
    uint8_t low = bits54FromSelect ? static_cast<uint8_t>(((select & 0x03) << 4) | (palette & 0x0F))
                                   : static_cast<uint8_t>(palette & 0x3F);
    entries[colour] = high | low;
  }
  return entries;
}

}  // namespace pc
