// The reference PC's time for the services a period VGA takes long over,
// kept on the real machine by the timer (8253/8254 channel 0). A machine
// that does them faster (DOSBox runs a BIOS mode set in no time, and a
// video memory fill at its CPU's speed) waits out the rest, so that they
// span the refreshes they span on the software PC: the leave's mode set and
// its screen fill show the frames the host shows.
//
// The costs are the software PC's (pc/timing.h), in dots of the 25.175 MHz
// dot clock: a mode set 20,000 beyond the memory it clears, and 10 a byte
// of video memory.
// Included by the DOS build's services only (dos/bios.cpp, dos/far_memory.h).
#pragma once

#include <stdint.h>

namespace pc {

inline constexpr uint32_t ReferenceModeSetDots = 20000;
inline constexpr uint32_t ReferenceMemoryByteDots = 10;

// Dots to timer ticks (1,193,182 Hz): x 3,106 / 65,536 (1,193,182 / 25,175,000
// is 0.0474; 3,106 / 65,536 is within 0.01 % of it), at compile time.
inline constexpr uint16_t TimerTicksOfDots(uint32_t dots) {
  return static_cast<uint16_t>((static_cast<uint64_t>(dots) * 3106u) >> 16);
}

// Timer ticks since Start, up to 65,535 (55 ms: a mode set or a screen fill
// takes about half that). The BIOS runs channel 0 in mode 3 with the full
// count (65,536): the count goes down by two a tick and starts again every
// 32,768 ticks (27.5 ms), so Elapsed must be asked at least that often.
class ReferenceClock {
 public:
  void Start();
  uint16_t Elapsed();
  // Returns once `ticks` have passed since Start.
  void WaitUntil(uint16_t ticks);

 private:
  uint16_t last_ = 0;
  uint16_t ticks_ = 0;
};

// A fill of video memory at the reference PC's speed at most, a row of
// 320 bytes at a time (four bytes a store).
void FillAtReferenceSpeed(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count);

}  // namespace pc
