// CRT Controller (3D4h index, 3D5h data): timing, start address, row pitch,
// display addressing and the text cursor.
#pragma once

#include <cstdint>

#include "pc/vga/indexed_registers.h"

namespace pc {

struct Crtc {
  enum Index : uint8_t {
    HorizontalTotal,
    HorizontalDisplayEnd,
    StartHorizontalBlanking,
    EndHorizontalBlanking,
    StartHorizontalRetrace,
    EndHorizontalRetrace,
    VerticalTotal,
    Overflow,
    PresetRowScan,
    MaximumScanLine,
    CursorStart,
    CursorEnd,
    StartAddressHigh,
    StartAddressLow,
    CursorLocationHigh,
    CursorLocationLow,
    VerticalRetraceStart,
    VerticalRetraceEnd,
    VerticalDisplayEnd,
    Offset,
    UnderlineLocation,
    StartVerticalBlanking,
    EndVerticalBlanking,
    ModeControl,
    LineCompare,
    Count
  };

  static constexpr uint8_t ProtectTiming = 0x80;   // Vertical Retrace End bit 7: 00h..07h locked
  static constexpr uint8_t LineCompareBit8 = 0x10; // Overflow bit 4: writable while locked
  static constexpr uint8_t CursorDisable = 0x20;   // Cursor Start bit 5
  static constexpr uint8_t CursorScanLine = 0x1F;  // Cursor Start / End bits 0..4
  static constexpr uint8_t DoubleWordMode = 0x40;  // Underline Location bit 6
  static constexpr uint8_t ByteMode = 0x40;        // Mode Control bit 6

  IndexedRegisters<Count> registers;
  // The start address as the display took it at the last retrace start.
  uint16_t latchedStartAddress = 0;

  friend bool operator==(const Crtc&, const Crtc&) = default;

  uint16_t StartAddress() const {
    return static_cast<uint16_t>(registers.values[StartAddressHigh] << 8 | registers.values[StartAddressLow]);
  }
  uint16_t CursorLocation() const {
    return static_cast<uint16_t>(registers.values[CursorLocationHigh] << 8 | registers.values[CursorLocationLow]);
  }
  void SetCursorLocation(uint16_t location) {
    registers.values[CursorLocationHigh] = static_cast<uint8_t>(location >> 8);
    registers.values[CursorLocationLow] = static_cast<uint8_t>(location);
  }
  bool CursorShown() const { return !(registers.values[CursorStart] & CursorDisable); }
  uint8_t CursorStartLine() const { return registers.values[CursorStart] & CursorScanLine; }
  uint8_t CursorEndLine() const { return registers.values[CursorEnd] & CursorScanLine; }
  // Address counter units from one character row to the next.
  uint16_t RowAdvance() const { return static_cast<uint16_t>(2 * registers.values[Offset]); }
  // Memory address = address counter << shift: double word 2, byte 0, word 1.
  unsigned AddressShift() const;
  void LatchStartAddress() { latchedStartAddress = StartAddress(); }

  uint8_t ReadIndex() const { return registers.index; }
  void WriteIndex(uint8_t value) { registers.index = value; }
  uint8_t ReadData() const { return registers.Data(); }
  void WriteData(uint8_t value);
};

}  // namespace pc
