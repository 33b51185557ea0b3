/*
 * Times work by the hardware timer and slows a memory fill to match. ReferenceClock sums the
 * differences between successive readings, so Start comes first and WaitUntil keeps polling
 * Elapsed. FillAtReferenceSpeed stores a row, then waits for its deadline.
 */
#include "dos/reference_time.h"

#include "dos/far_memory.h"
#include "dos/ports.h"

namespace pc {

namespace {

constexpr uint16_t TimerCount0 = 0x40;
constexpr uint16_t TimerControl = 0x43;
constexpr uint8_t LatchCounter0 = 0x00;  // counter 0, latch command
constexpr uint16_t ReferenceFillRow = 320;
// 151.7 rounded: over a 200-row screen the fill runs 0.2 % slow, under two
// scan lines.
constexpr uint16_t ReferenceFillRowTicks =
    TimerTicksOfDots(ReferenceFillRow * ReferenceMemoryByteDots) + 1;

uint16_t ReadTimer() {
  // Latching holds the count still, so that the low and high bytes belong to one moment.
  OutByte(TimerControl, LatchCounter0);
  uint8_t low = InByte(TimerCount0);
  uint8_t high = InByte(TimerCount0);
  return static_cast<uint16_t>(high << 8 | low);
}

}  // namespace

void ReferenceClock::Start() {
  last_ = ReadTimer();
  ticks_ = 0;
}

uint16_t ReferenceClock::Elapsed() {
  // Last 10 and now 65,530 differ by 16 modulo 65,536: 8 ticks.
  uint16_t now = ReadTimer();
  // Down by two a tick, modulo 65,536 across a reload.
  ticks_ = static_cast<uint16_t>(ticks_ + (static_cast<uint16_t>(last_ - now) >> 1));
  last_ = now;
  return ticks_;
}

void ReferenceClock::WaitUntil(uint16_t ticks) {
  while (Elapsed() < ticks) {
  }
}

void FillAtReferenceSpeed(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  ReferenceClock clock;
  clock.Start();
  uint32_t pattern = value * 0x01010101u;
  uint16_t done = 0;
  uint16_t due = 0;
  while (done < count) {
    uint16_t row = count - done < ReferenceFillRow ? static_cast<uint16_t>(count - done) : ReferenceFillRow;
    StoreFill(segment, offset, pattern, static_cast<uint16_t>(row >> 2),
              static_cast<uint16_t>(row & 3));
    offset = static_cast<uint16_t>(offset + row);
    done = static_cast<uint16_t>(done + row);
    // Deadlines run from Start, so a late row is made up by the next. Even 65,535 bytes need 205
    // rows, 31,160 ticks, within 16 bits.
    due = static_cast<uint16_t>(due + ReferenceFillRowTicks);
    clock.WaitUntil(due);
  }
}

}  // namespace pc
