// BIOS video services 00h (set mode), 10h/03h (blink or bright backgrounds)
// and 11h/30h (font address).
#include "pc/bios/video_modes.h"
#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/vga/vga.h"

namespace pc {

namespace {

// The service reads 3DAh (flip-flop to index), writes the index (10h, with
// the display left on), reads the register at 3C1h and writes it back.
constexpr Dots BlinkServiceCost = 4 * PortAccessCost;

}  // namespace

uint32_t Machine::LoadVideoMode(uint8_t mode) {
  uint8_t number = mode & static_cast<uint8_t>(~KeepMemoryBit);
  bios_.mode = number;
  const VideoModeRegisters* registers = RegistersOfMode(number);
  bios_.modeKnown = registers != nullptr;
  if (!registers) {
    return 0;  // the registers stay as they were
  }
  LoadModeRegisters(*vga_, *registers);
  PlaceCursor(0, 0);
  return mode & KeepMemoryBit ? 0 : ClearModeMemory(*vga_);
}

void Machine::SetVideoMode(uint8_t mode) {
  polls_ = {};
  uint32_t cleared = LoadVideoMode(mode);
  Advance(ModeSetCost + cleared * MemoryAccessCost);
}

void Machine::SetBlinkEnable(uint8_t blink) {
  polls_ = {};
  AttributeController& attribute = vga_->attribute;
  uint8_t& mode = attribute.values[AttributeController::ModeControl];
  // BL bit 0: blink; the other bits of BL are not looked at.
  mode = (blink & 0x01) ? static_cast<uint8_t>(mode | AttributeController::BlinkEnable)
                        : static_cast<uint8_t>(mode & ~AttributeController::BlinkEnable);
  attribute.index = AttributeController::ModeControl | AttributeController::PaletteAddressSource;
  attribute.ResetFlipFlop();  // the data write leaves it at the index
  Advance(BlinkServiceCost);
}

uint32_t Machine::GetFontAddress(uint8_t /*font*/) {
  // Every font asked for gets the 8 x 8 one.
  return static_cast<uint32_t>(FontSegment) << 16 | FontOffset;
}

void Machine::PlaceCursor(uint8_t row, uint8_t column) {
  bios_.cursorRow = row;
  bios_.cursorColumn = column;
  vga_->crtc.SetCursorLocation(static_cast<uint16_t>(row * TextColumns + column));
}

}  // namespace pc
