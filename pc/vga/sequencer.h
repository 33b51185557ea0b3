// Sequencer (3C4h index, 3C5h data): plane write enables and memory mode.
#pragma once

#include <cstdint>

#include "pc/vga/indexed_registers.h"

namespace pc {

struct Sequencer {
  enum Index : uint8_t { Reset, ClockingMode, MapMask, CharacterMapSelect, MemoryMode, Count };

  static constexpr uint8_t PlaneBits = 0x0F;       // Map Mask bits 3..0: planes 3..0
  static constexpr uint8_t OddEvenDisable = 0x04;  // Memory Mode bit 2
  static constexpr uint8_t Chain4 = 0x08;          // Memory Mode bit 3

  IndexedRegisters<Count> registers;

  friend bool operator==(const Sequencer&, const Sequencer&) = default;

  uint8_t WritePlanes() const { return registers.values[MapMask] & PlaneBits; }
  bool Chained4() const { return registers.values[MemoryMode] & Chain4; }
  // CPU writes: even addresses to planes 0 and 2, odd ones to 1 and 3.
  bool OddEvenWrites() const { return !(registers.values[MemoryMode] & OddEvenDisable); }

  uint8_t ReadIndex() const { return registers.index; }
  void WriteIndex(uint8_t value) { registers.index = value; }
  uint8_t ReadData() const { return registers.Data(); }
  void WriteData(uint8_t value) { registers.SetData(value); }
};

}  // namespace pc
