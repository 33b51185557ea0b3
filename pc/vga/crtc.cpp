#include "pc/vga/crtc.h"

namespace pc {

unsigned Crtc::AddressShift() const {
  if (registers.values[UnderlineLocation] & DoubleWordMode) {
    return 2;
  }
  if (registers.values[ModeControl] & ByteMode) {
    return 0;
  }
  return 1;
}

void Crtc::WriteData(uint8_t value) {
  bool locked = registers.values[VerticalRetraceEnd] & ProtectTiming;
  if (locked && registers.index <= Overflow) {
    // Only the line compare bit of Overflow gets through the lock.
    if (registers.index == Overflow) {
      uint8_t& overflow = registers.values[Overflow];
      overflow = static_cast<uint8_t>((overflow & ~LineCompareBit8) | (value & LineCompareBit8));
    }
    return;
  }
  registers.SetData(value);
}

}  // namespace pc
