// A register file behind an index port and a data port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

template <std::size_t Count>
struct IndexedRegisters {
  uint8_t index = 0;
  std::array<uint8_t, Count> values{};

  friend bool operator==(const IndexedRegisters&, const IndexedRegisters&) = default;

  // An index past the last register reads FFh and swallows writes.
  uint8_t Data() const { return index < Count ? values[index] : 0xFF; }
  void SetData(uint8_t value) {
    if (index < Count) {
      values[index] = value;
    }
  }
};

}  // namespace pc
