// Display memory: four planes of 64 KiB. Stored offset by offset, the four
// plane bytes of one offset side by side, so that the display fetch of an
// address (all four planes at once) is one 4-byte read.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct VideoMemory {
  static constexpr uint32_t PlaneSize = 0x10000;
  static constexpr int Planes = 4;

  // On a cache line, as the frames composed from it are: a row read from
  // here then splits no more lines than it must.
  alignas(64) std::array<uint8_t, Planes * PlaneSize> cells{};

  friend bool operator==(const VideoMemory&, const VideoMemory&) = default;

  uint8_t Plane(int plane, uint16_t offset) const { return cells[Planes * offset + plane]; }
  void SetPlane(int plane, uint16_t offset, uint8_t value) { cells[Planes * offset + plane] = value; }
  // The four plane bytes at `offset`, plane 0 first.
  const uint8_t* At(uint16_t offset) const { return &cells[Planes * offset]; }
};

}  // namespace pc
