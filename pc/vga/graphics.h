// Graphics Controller (3CEh index, 3CFh data): read plane, addressing and
// the CPU memory window.
#pragma once

#include <cstdint>

#include "pc/vga/indexed_registers.h"

namespace pc {

// Where the CPU sees video memory: linear base and size.
struct MemoryWindow {
  uint32_t base;
  uint32_t size;
};

struct GraphicsController {
  enum Index : uint8_t {
    SetReset,
    EnableSetReset,
    ColourCompare,
    DataRotate,
    ReadMapSelect,
    GraphicsMode,
    Miscellaneous,
    ColourDontCare,
    BitMask,
    Count
  };

  static constexpr uint8_t ReadPlaneBits = 0x03;   // Read Map Select bits 1..0
  static constexpr uint8_t HostOddEven = 0x10;     // Graphics Mode bit 4
  static constexpr uint8_t Shift256 = 0x40;        // Graphics Mode bit 6: 256-colour shifting
  static constexpr uint8_t GraphicsEnable = 0x01;  // Miscellaneous bit 0: graphics, not text
  static constexpr uint8_t MemoryMapShift = 2;     // Miscellaneous bits 3..2: memory map select

  IndexedRegisters<Count> registers;

  friend bool operator==(const GraphicsController&, const GraphicsController&) = default;

  uint8_t ReadPlane() const { return registers.values[ReadMapSelect] & ReadPlaneBits; }
  // CPU reads: the address's low bit picks plane 0/1 (or 2/3).
  bool OddEvenReads() const { return registers.values[GraphicsMode] & HostOddEven; }
  bool Graphics() const { return registers.values[Miscellaneous] & GraphicsEnable; }
  bool Colours256() const { return registers.values[GraphicsMode] & Shift256; }
  MemoryWindow Window() const;

  uint8_t ReadIndex() const { return registers.index; }
  void WriteIndex(uint8_t value) { registers.index = value; }
  uint8_t ReadData() const { return registers.Data(); }
  void WriteData(uint8_t value) { registers.SetData(value); }
};

}  // namespace pc
