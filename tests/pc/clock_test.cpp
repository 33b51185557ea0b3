// The emulated clock: the retrace flag, the events and their order, the
// latch, the cost of each access and the idle jumps of retrace polls.
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/timing.h"
#include "pc/vga/status.h"
#include "tests/pc/machine_access.h"

namespace {

using pc::Dots;
using pc::DotsPerFrame;
using pc::DotsPerLine;
using pc_test::Event;
using pc_test::EventLog;
using pc_test::WriteIndexed;
namespace port = pc::port;

// Time on the emulated machine moves only when a test calls Advance or makes an access that costs
// dots, so the expected times here are exact sums of lines, frames and access costs. An EventLog
// registers itself as the machine's observer when it is built, and from then on it records retrace
// starts, compositions and idle stretches with their times. Where setup itself passes events, the
// log is built after it, so that only the events under test are recorded. A status poll can also
// move the clock: the third equal read in a row jumps to the next retrace edge, passing any events
// on the way.
constexpr Dots Line(Dots line) {
  return line * DotsPerLine;
}

TEST(RetraceFlag, UpExactlyForLines412And413OfEveryFrame) {
  struct Case {
    Dots time;
    bool up;
  };
  const Case cases[] = {
      {0, false},
      {Line(412) - 1, false},
      {Line(412), true},
      {Line(413) + 799, true},
      {Line(414), false},
      {DotsPerFrame - 1, false},
      {DotsPerFrame + Line(412), true},
      {5 * DotsPerFrame + Line(414) - 1, true},
      {5 * DotsPerFrame + Line(414), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::InputStatus1At(c.time), c.up ? 0x08 : 0x00) << "at " << c.time;
    // Read through the port at that time, on a machine whose clock is there.
    pc::Machine machine;
    // A new machine starts at time 0, so advancing by c.time puts the clock at exactly that time.
    machine.Advance(c.time);
    // The read reports the flag as it was before its own cost is charged. At Line(414) - 1 it
    // still sees the flag up, although the clock is past the edge when the call returns.
    EXPECT_EQ(machine.InByte(port::InputStatus1) & 0x08, c.up ? 0x08 : 0x00) << "port at " << c.time;
  }
}

TEST(RetraceFlag, NextEdgeIsTheNextChangeOfTheFlag) {
  struct Case {
    Dots now;
    Dots edge;
  };
  const Case cases[] = {
      {0, Line(412)},
      {Line(412) - 1, Line(412)},
      {Line(412), Line(414)},
      {Line(414) - 1, Line(414)},
      {Line(414), DotsPerFrame + Line(412)},
      {DotsPerFrame - 1, DotsPerFrame + Line(412)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::NextRetraceEdge(c.now), c.edge) << "from " << c.now;
  }
}

TEST(Events, RetraceStartsAndFramesInTimeOrderWithTheClockAtEach) {
  pc::Machine machine;
  EventLog log(machine);
  machine.Advance(3 * DotsPerFrame);
  // Retrace start n comes at (n - 1) frames plus 412 lines and the composition of frame n at n
  // whole frames. The last composition falls exactly on the time advanced to, so an event at the
  // end of an Advance is delivered by it.
  const std::vector<Event> expected{
      {Event::RetraceStart, Line(412), 1}, {Event::Frame, DotsPerFrame, 1},
      {Event::RetraceStart, DotsPerFrame + Line(412), 2}, {Event::Frame, 2 * DotsPerFrame, 2},
      {Event::RetraceStart, 2 * DotsPerFrame + Line(412), 3}, {Event::Frame, 3 * DotsPerFrame, 3},
  };
  EXPECT_EQ(log.events, expected);
  EXPECT_EQ(machine.RetraceStarts(), 3u);
  EXPECT_EQ(log.frames.back().time, 3 * DotsPerFrame);
}

TEST(Events, SmallStepsDeliverTheSameEventsAsOneBigStep) {
  pc::Machine big;
  EventLog bigLog(big);
  big.Advance(2 * DotsPerFrame + 5);
  pc::Machine small;
  EventLog smallLog(small);
  for (Dots d = 0; d < 2 * DotsPerFrame + 5; d += 7) {
    // The last step is cut to what remains; a full 7 dots could overshoot the end and make the two
    // clocks differ.
    small.Advance(std::min<Dots>(7, 2 * DotsPerFrame + 5 - d));
  }
  EXPECT_EQ(smallLog.events, bigLog.events);
  EXPECT_EQ(small.Now(), big.Now());
}

struct CostCase {
  const char* name;
  std::function<void(pc::Machine&)> access;
  Dots cost;
};

TEST(Costs, EveryAccessCostsItsNamedCost) {
  // Static, because the lambdas below capture nothing and can use only a variable with static
  // storage.
  static const std::array<uint8_t, 300> bytes{};
  // Words and blocks cost as much as their bytes written one by one. A mode set adds the clearing
  // of video memory, 65536 bytes for 13h and 32768 for 03h. Mode 93h is 13h with bit 7 set, which
  // keeps the memory and so leaves only the fixed cost.
  const CostCase cases[] = {
      {"InByte", [](pc::Machine& m) { m.InByte(port::SequencerData); }, pc::PortAccessCost},
      {"InByte 3DAh", [](pc::Machine& m) { m.InByte(port::InputStatus1); }, pc::PortAccessCost},
      {"InByte unknown port", [](pc::Machine& m) { m.InByte(0x60); }, pc::PortAccessCost},
      {"OutByte", [](pc::Machine& m) { m.OutByte(port::SequencerIndex, 2); }, pc::PortAccessCost},
      {"OutWord", [](pc::Machine& m) { m.OutWord(port::SequencerIndex, 0x0F02); }, 2 * pc::PortAccessCost},
      {"OutString", [](pc::Machine& m) { m.OutString(port::DacData, bytes.data(), 300); }, 300 * pc::PortAccessCost},
      {"ReadByte", [](pc::Machine& m) { m.ReadByte(0xB800, 0); }, pc::MemoryAccessCost},
      {"ReadByte font", [](pc::Machine& m) { m.ReadByte(0xF000, 0xE000); }, pc::MemoryAccessCost},
      {"WriteByte", [](pc::Machine& m) { m.WriteByte(0xB800, 0, 1); }, pc::MemoryAccessCost},
      {"WriteWord", [](pc::Machine& m) { m.WriteWord(0xB800, 0, 1); }, 2 * pc::MemoryAccessCost},
      {"FillBytes", [](pc::Machine& m) { m.FillBytes(0xB800, 0, 1, 123); }, 123 * pc::MemoryAccessCost},
      {"CopyBytes", [](pc::Machine& m) { m.CopyBytes(0xB800, 0, bytes.data(), 300); }, 300 * pc::MemoryAccessCost},
      {"SetFarSegment", [](pc::Machine& m) { m.SetFarSegment(0xB800); }, 0},
      {"WriteFarByte", [](pc::Machine& m) { m.WriteFarByte(0, 1); }, pc::MemoryAccessCost},
      {"WriteFarPair", [](pc::Machine& m) { m.WriteFarPair(0, 1, 2); }, 2 * pc::MemoryAccessCost},
      {"WriteFarPairAt", [](pc::Machine& m) { m.WriteFarPairAt(0, 160, 1, 2); }, 2 * pc::MemoryAccessCost},
      {"mode 13h", [](pc::Machine& m) { m.SetVideoMode(0x13); }, pc::ModeSetCost + 65536 * pc::MemoryAccessCost},
      {"mode 03h", [](pc::Machine& m) { m.SetVideoMode(0x03); }, pc::ModeSetCost + 32768 * pc::MemoryAccessCost},
      {"mode 13h, memory kept", [](pc::Machine& m) { m.SetVideoMode(0x93); }, pc::ModeSetCost},
      {"unknown mode", [](pc::Machine& m) { m.SetVideoMode(0x12); }, pc::ModeSetCost},
      {"interrupt flag", [](pc::Machine& m) { m.DisableInterrupts(), m.EnableInterrupts(); }, 0},
      {"key waiting", [](pc::Machine& m) { m.KeyWaiting(); }, 0},
  };
  for (const CostCase& c : cases) {
    pc::Machine machine;
    machine.Advance(1000);
    c.access(machine);
    EXPECT_EQ(machine.Now() - 1000, c.cost) << c.name;
  }
}

TEST(Costs, AnAccessTakesEffectBeforeTheClockPassesAnEvent) {
  // A start address byte written one dot before the retrace starts is
  // latched by it, though the write's cost runs past the retrace start.
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  // Advance takes a distance, so the target time is worked out first and Now() subtracted. From
  // 2.5 frames, for example, the target is 3 frames plus 412 lines less one dot. Going to the next
  // frame keeps the distance positive wherever the mode set left the clock.
  machine.Advance((machine.Now() / DotsPerFrame + 1) * DotsPerFrame + Line(412) - 1 - machine.Now());
  ASSERT_EQ(machine.Now() % DotsPerFrame, Line(412) - 1);
  // This is a single OutWord, index byte and data byte together. Both must be in the registers
  // before the clock moves: charging for the index first would pass the retrace start before 42h
  // arrived.
  WriteIndexed(machine, port::CrtcIndex, 0x0D, 0x42);
  EXPECT_EQ(machine.vga().crtc.latchedStartAddress, 0x42);
}

TEST(Costs, BlockWritesProceedByteByByteAcrossAComposition) {
  pc::Machine machine;
  machine.SetVideoMode(0x13);
  EventLog log(machine);
  // Leaves time for exactly 100 byte writes before the composition. The cost of the 100th byte
  // brings the clock to the frame boundary, so the frame is composed before byte 100 is written.
  machine.Advance((machine.Now() / DotsPerFrame + 1) * DotsPerFrame - 100 * pc::MemoryAccessCost - machine.Now());
  machine.FillBytes(0xA000, 0, 9, 320);
  ASSERT_EQ(log.frames.size(), 1u);
  const pc::Frame& frame = log.frames.front();
  for (int x = 0; x < 320; ++x) {
    // Mode 13h shows one byte per pixel, so pixels 0 to 99 have the new colour and the rest still
    // hold the 0 left by the mode set.
    EXPECT_EQ(frame.pixels[x], x < 100 ? 9 : 0) << "pixel " << x;
  }
}

TEST(Latch, StartAddressWrittenDuringARetraceWaitsForTheNextRetraceStart) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  // Into the retrace of some frame.
  machine.Advance((machine.Now() / DotsPerFrame + 1) * DotsPerFrame + Line(412) + 10 - machine.Now());
  ASSERT_TRUE(pc::InVerticalRetrace(machine.Now()));
  EventLog log(machine);
  // A frame carries the number of the retrace start before its composition, so this count is the
  // number of the frame about to be composed.
  uint64_t current = machine.RetraceStarts();
  WriteIndexed(machine, port::CrtcIndex, 0x0C, 0x2C);
  WriteIndexed(machine, port::CrtcIndex, 0x0D, 0x10);
  // Two frames from inside a retrace pass two compositions with one retrace start between them.
  // The first shows the address latched before the writes, the second 2Ch and 10h joined as 2C10h.
  machine.Advance(2 * DotsPerFrame);
  ASSERT_GE(log.frames.size(), 2u);
  EXPECT_EQ(log.frames[0].number, current);
  EXPECT_EQ(log.frames[0].startAddress, 0) << "the current retrace had latched already";
  EXPECT_EQ(log.frames[1].number, current + 1);
  EXPECT_EQ(log.frames[1].startAddress, 0x2C10);
}

TEST(Latch, PanningAndDacActAtOnce) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  EventLog log(machine);
  // Just before a composition, well after its retrace start.
  Dots nextFrame = (machine.Now() / DotsPerFrame + 1) * DotsPerFrame;
  // The seven port accesses that follow must fit into these 200 dots; the check that no frame has
  // been logged yet proves that they do.
  machine.Advance(nextFrame - 200 - machine.Now());
  pc_test::WriteAttribute(machine, 0x13, 4);
  machine.OutByte(port::DacWriteIndex, 9);
  const std::array<uint8_t, 3> red{63, 0, 0};
  machine.OutString(port::DacData, red.data(), red.size());
  ASSERT_TRUE(log.frames.empty());
  machine.Advance(200);
  ASSERT_EQ(log.frames.size(), 1u);
  // In 256-colour modes the panning register counts half pixels, so 4 means a shift of 2.
  EXPECT_EQ(log.frames[0].panning, 2);
  // Each DAC entry has three components, red first, so the red of entry 9 is at 3 * 9 = 27.
  EXPECT_EQ(log.frames[0].dac[27], 63);
}

TEST(IdlePolls, TwoEqualReadsDoNotJumpTheThirdDoes) {
  pc::Machine machine;
  machine.Advance(1000);
  EventLog log(machine);
  EXPECT_EQ(machine.InByte(port::InputStatus1), 0x00);
  EXPECT_EQ(machine.InByte(port::InputStatus1), 0x00);
  EXPECT_EQ(machine.Now(), 1000 + 2 * pc::PortAccessCost) << "no jump yet";
  EXPECT_TRUE(log.Of(Event::Idle).empty());
  // The third read jumps to the edge and shows the value after it.
  Dots from = machine.Now();
  EXPECT_EQ(machine.InByte(port::InputStatus1), 0x08);
  EXPECT_EQ(machine.Now(), Line(412) + pc::PortAccessCost);
  EXPECT_EQ(log.Of(Event::Idle), (std::vector<Event>{{Event::Idle, from, Line(412)}}));
  EXPECT_EQ(log.Of(Event::RetraceStart).size(), 1u);
  // The read that jumped counts as the first of the new value: one more
  // read stays in the retrace, the one after jumps to its end.
  EXPECT_EQ(machine.InByte(port::InputStatus1), 0x08);
  EXPECT_EQ(machine.Now(), Line(412) + 2 * pc::PortAccessCost);
  EXPECT_EQ(machine.InByte(port::InputStatus1), 0x00);
  EXPECT_EQ(machine.Now(), Line(414) + pc::PortAccessCost);
}

TEST(IdlePolls, AnyOtherAccessBetweenRestartsTheCount) {
  // A port write, a read of another port, a memory read and a memory write: each must break a run
  // of polls.
  const std::function<void(pc::Machine&)> between[] = {
      [](pc::Machine& m) { m.OutByte(port::AttributeIndexData, 0x33); },
      [](pc::Machine& m) { m.InByte(port::CrtcData); },
      [](pc::Machine& m) { m.ReadByte(0xB800, 0); },
      [](pc::Machine& m) { m.WriteByte(0xB800, 0, 0); },
  };
  for (const auto& access : between) {
    pc::Machine machine;
    machine.Advance(1000);
    machine.InByte(port::InputStatus1);
    machine.InByte(port::InputStatus1);
    access(machine);
    machine.InByte(port::InputStatus1);
    machine.InByte(port::InputStatus1);
    EXPECT_LT(machine.Now(), 2000) << "four polls, but never three in a row";
    machine.InByte(port::InputStatus1);
    EXPECT_EQ(machine.Now(), Line(412) + pc::PortAccessCost);
  }
}

TEST(IdlePolls, TheFlipFlopResetAfterAWaitDoesNotJump) {
  // A wait for the retrace start, then the one extra read that resets the
  // attribute flip-flop: it must stay inside the same retrace.
  pc::Machine machine;
  machine.Advance(1000);
  while (!(machine.InByte(port::InputStatus1) & 0x08)) {
  }
  // Taken after the loop's last read, which jumped to the edge and already counts as the first
  // read of the raised flag. The extra read below is therefore only the second.
  Dots started = machine.Now();
  machine.DisableInterrupts();
  EXPECT_EQ(machine.InByte(port::InputStatus1), 0x08);
  EXPECT_EQ(machine.Now(), started + pc::PortAccessCost);
  machine.EnableInterrupts();
}

TEST(IdlePolls, AJumpAcrossACompositionIdlesInStretchesBetweenEvents) {
  pc::Machine machine;
  machine.Advance(Line(414) + 100);  // after the first retrace
  EventLog log(machine);
  Dots from = machine.Now();
  for (int i = 0; i < 3; ++i) {
    machine.InByte(port::InputStatus1);
  }
  Dots polled = from + 2 * pc::PortAccessCost;
  // An idle stretch is reported before the event that ends it. The jump to the next retrace start
  // crosses a composition, so it is split there, and the second stretch begins where the first one
  // ended.
  const std::vector<Event> expected{
      {Event::Idle, polled, DotsPerFrame},
      {Event::Frame, DotsPerFrame, 1},
      {Event::Idle, DotsPerFrame, DotsPerFrame + Line(412)},
      {Event::RetraceStart, DotsPerFrame + Line(412), 2},
  };
  EXPECT_EQ(log.events, expected);
}

TEST(IdlePolls, WaitLoopsReturnOncePerFrame) {
  pc::Machine machine;
  auto waitEnd = [&] { while (machine.InByte(port::InputStatus1) & 0x08) {} };
  auto waitStart = [&] { while (!(machine.InByte(port::InputStatus1) & 0x08)) {} };
  // Brings the clock to a known point, one port access past a retrace start; the wait from time 0
  // is shorter than a frame and is not measured.
  waitStart();
  Dots previous = machine.Now();
  for (int i = 0; i < 4; ++i) {
    waitEnd();
    waitStart();
    // Both waits end by a jump to an edge, so the extra polls before each jump do not add up from
    // frame to frame.
    EXPECT_EQ(machine.Now() - previous, DotsPerFrame);
    previous = machine.Now();
  }
}

}  // namespace
