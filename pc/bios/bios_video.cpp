// BIOS video services 00h (set mode), 10h/02h (all palette registers),
// 10h/03h (blink or bright backgrounds), 10h/12h (a block of DAC registers),
// 11h/10h (a user font) and 11h/30h (font address). The text mode set loads
// the 8 x 16 ROM font into plane 2, where the display draws glyphs from.
#include "pc/bios/text_font/text_font_8x16.h"
#include "pc/bios/video_modes.h"
#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/vga/vga.h"

namespace pc {

namespace {

// The service reads 3DAh (flip-flop to index), writes the index (10h, with
// the display left on), reads the register at 3C1h and writes it back.
constexpr Dots BlinkServiceCost = 4 * PortAccessCost;
// A palette register is an index and a data write; the service opens and
// closes with a read of 3DAh and the display-on index.
constexpr Dots PaletteRegistersCost = (2 + 2 * 17) * PortAccessCost;
// The font service opens plane 2 (Sequencer 02h, 04h; Graphics 04h, 05h,
// 06h: index and data each) and closes it again, then sets the CRTC's
// Maximum Scan Line and cursor lines.
constexpr Dots FontServicePorts = 2 * 2 * 5 + 2 * 3;
constexpr int PlaneBytesPerGlyph = 32;
constexpr int Plane2 = 2;
constexpr uint8_t ScanLineBits = 0x1F;

void LoadGlyphs(Vga& vga, const uint8_t* table, uint16_t count, uint16_t first, uint8_t block,
                uint8_t bytesPerGlyph) {
  // Font blocks 0..3 lie 16 KiB apart in plane 2, 4..7 8 KiB after them.
  uint16_t base = static_cast<uint16_t>((block & 0x03) * 0x4000 + ((block >> 2) & 0x01) * 0x2000);
  for (uint16_t glyph = 0; glyph < count; ++glyph) {
    for (uint8_t line = 0; line < bytesPerGlyph && line < PlaneBytesPerGlyph; ++line) {
      vga.memory.SetPlane(Plane2, static_cast<uint16_t>(base + (first + glyph) * PlaneBytesPerGlyph + line),
                          table[glyph * bytesPerGlyph + line]);
    }
  }
}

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
  uint32_t cleared = mode & KeepMemoryBit ? 0 : ClearModeMemory(*vga_);
  if (!vga_->graphics.Graphics()) {
    LoadGlyphs(*vga_, TextFont8x16.data(), 256, 0, 0, TextGlyphLines);  // within the mode set's cost
  }
  return cleared;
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

void Machine::SetAllPaletteRegisters(const uint8_t* table) {
  polls_ = {};
  AttributeController& attribute = vga_->attribute;
  for (uint8_t i = 0; i < 16; ++i) {
    attribute.values[AttributeController::FirstPalette + i] = table[i] & 0x3F;
  }
  attribute.values[AttributeController::OverscanColour] = table[16];
  attribute.index = AttributeController::PaletteAddressSource;  // the display on again
  attribute.ResetFlipFlop();
  Advance(PaletteRegistersCost);
}

void Machine::SetBlockOfDacRegisters(uint16_t first, uint16_t count, const uint8_t* table) {
  polls_ = {};
  Dac& dac = vga_->dac;
  dac.SetWriteIndex(static_cast<uint8_t>(first));
  for (uint32_t i = 0; i < 3u * count; ++i) {
    dac.WriteData(table[i]);
  }
  Advance(static_cast<Dots>(1 + 3 * count) * PortAccessCost);
}

void Machine::LoadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block,
                           uint8_t bytesPerGlyph) {
  polls_ = {};
  LoadGlyphs(*vga_, table, count, first, block, bytesPerGlyph);
  // The cell height follows the glyphs'; the cursor keeps to their last
  // lines but one and two, as the mode set leaves it for 16. A real BIOS
  // also sets 400 / h rows; this display keeps 25 rows of 16 lines, which
  // is what 16-line glyphs give (the only height the program loads).
  if (bytesPerGlyph >= 1 && bytesPerGlyph <= PlaneBytesPerGlyph) {
    auto& crtc = vga_->crtc.registers.values;
    uint8_t last = static_cast<uint8_t>(bytesPerGlyph - 1);
    crtc[Crtc::MaximumScanLine] = static_cast<uint8_t>((crtc[Crtc::MaximumScanLine] & ~ScanLineBits) | last);
    uint8_t cursorEnd = last >= 1 ? static_cast<uint8_t>(last - 1) : 0;
    uint8_t cursorStart = cursorEnd >= 1 ? static_cast<uint8_t>(cursorEnd - 1) : 0;
    crtc[Crtc::CursorStart] = static_cast<uint8_t>((crtc[Crtc::CursorStart] & ~ScanLineBits) | cursorStart);
    crtc[Crtc::CursorEnd] = static_cast<uint8_t>((crtc[Crtc::CursorEnd] & ~ScanLineBits) | cursorEnd);
  }
  Advance(static_cast<Dots>(count) * bytesPerGlyph * MemoryAccessCost + FontServicePorts * PortAccessCost);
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
