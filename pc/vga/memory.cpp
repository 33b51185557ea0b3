// CPU accesses through the memory window: where a byte lands is decided by
// chain 4, odd/even and the Map Mask (writes) or Read Map Select (reads).
// Write mode 0 and read mode 0 with bit mask FFh: the byte goes in as it is.
#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr uint8_t EvenPlanes = 0x05;  // planes 0 and 2
constexpr uint8_t OddPlanes = 0x0A;   // planes 1 and 3

}  // namespace

bool Vga::MapsAddress(uint32_t linear) const {
  MemoryWindow window = graphics.Window();
  return linear - window.base < window.size;
}

void Vga::WriteMemory(uint32_t linear, uint8_t value) {
  MemoryWindow window = graphics.Window();
  uint32_t offset = linear - window.base;
  if (offset >= window.size) {
    return;
  }
  uint16_t address = static_cast<uint16_t>(offset);
  uint8_t planes = sequencer.WritePlanes();
  if (sequencer.Chained4()) {
    planes &= static_cast<uint8_t>(1u << (address & 3));
    address &= 0xFFFC;
  } else if (sequencer.OddEvenWrites()) {
    planes &= (address & 1) ? OddPlanes : EvenPlanes;
    address &= 0xFFFE;
  }
  for (int plane = 0; plane < VideoMemory::Planes; ++plane) {
    if (planes & (1u << plane)) {
      memory.SetPlane(plane, address, value);
    }
  }
}

uint8_t Vga::ReadMemory(uint32_t linear) const {
  MemoryWindow window = graphics.Window();
  uint32_t offset = linear - window.base;
  if (offset >= window.size) {
    return 0xFF;
  }
  uint16_t address = static_cast<uint16_t>(offset);
  int plane = graphics.ReadPlane();
  if (sequencer.Chained4()) {
    plane = address & 3;
    address &= 0xFFFC;
  } else if (graphics.OddEvenReads()) {
    plane = (plane & 2) | (address & 1);
    address &= 0xFFFE;
  }
  return memory.Plane(plane, address);
}

}  // namespace pc
