// The unchained video layer on the software PC: registers it leaves, where
// plane accesses land, the window, the latch and the retrace waits.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "pc/timing.h"
#include "tests/program/machine_fixture.h"

namespace {

// The data port lies one above the index port. The register stays selected afterwards.
uint8_t ReadIndexed(pc::Machine& machine, uint16_t indexPort, uint8_t index) {
  machine.OutByte(indexPort, index);
  return machine.InByte(static_cast<uint16_t>(indexPort + 1));
}

// Port 3C0h takes index and data in turn, and reading the input status resets that turn to index.
// The read at the end does so again, so that the next write to 3C0h is an index. Keeping the
// palette address source bit set in the index leaves the display on.
uint8_t ReadAttribute(pc::Machine& machine, uint8_t index) {
  machine.InByte(vga::InputStatus1);  // flip-flop to index
  machine.OutByte(vga::AttributeIndexData, static_cast<uint8_t>(vga::PaletteAddressSource | index));
  uint8_t value = machine.InByte(0x3C1);
  machine.InByte(vga::InputStatus1);
  return value;
}

TEST(EnterUnchainedMode, LeavesTheRegistersAndClearsAllPlanes) {
  test::BoundMachine bound;
  pc::Machine& machine = bound.machine();
  // Junk in every plane first.
  pc::SetVideoMode(vga::Mode13h);
  machine.OutWord(vga::SequencerIndex, 0x0604);  // unchained, so every byte is reached
  for (uint8_t p = 0; p < 4; ++p) {
    // The step of 97 samples each plane without writing all 65536 bytes. Its last offset is 97 *
    // 675 = 65475, so the final byte is filled separately below.
    for (uint32_t o = 0; o < 65536; o += 97) {
      bound.PutPixel(p, static_cast<uint16_t>(o), 0x5A);
    }
    bound.PutPixel(p, 65535, 0x5A);
  }
  EnterUnchainedMode();
  EXPECT_EQ(VideoSegment, 0xA000);
  EXPECT_EQ(ReadIndexed(machine, vga::GraphicsIndex, vga::GraphicsMode), 0x40);
  EXPECT_EQ(ReadIndexed(machine, vga::GraphicsIndex, vga::Miscellaneous), 0x05);
  EXPECT_EQ(ReadIndexed(machine, vga::SequencerIndex, vga::MemoryMode), 0x06);
  // Only the low four bits of the map mask select planes.
  EXPECT_EQ(ReadIndexed(machine, vga::SequencerIndex, vga::MapMask) & 0x0F, 0x0F);
  EXPECT_EQ(ReadIndexed(machine, vga::CrtcIndex, vga::UnderlineLocation), 0x00);
  EXPECT_EQ(ReadIndexed(machine, vga::CrtcIndex, vga::ModeControl), 0xE3);
  EXPECT_EQ(ReadIndexed(machine, vga::CrtcIndex, vga::Offset), 0x28);
  for (uint8_t p = 0; p < 4; ++p) {
    // The counter is 32 bits wide because a uint16_t would wrap to 0 and never reach 65536.
    for (uint32_t o = 0; o < 65536; ++o) {
      ASSERT_EQ(GetPlanePixel(p, static_cast<uint16_t>(o)), 0) << "plane " << int(p) << " offset " << o;
    }
  }
  // The offset register counts two bytes per unit here: 28h gives 80 bytes a row in each plane, or
  // 320 pixels, and 50h gives 160 bytes, or 640 pixels.
  SetLinePitch();
  EXPECT_EQ(ReadIndexed(machine, vga::CrtcIndex, vga::Offset), 0x50);
}

TEST(PlaneAccess, PutThenGetOnEachPlaneLeavesTheOthers) {
  test::UnchainedMachine machine;
  for (uint16_t offset : {uint16_t{0}, uint16_t{6400}, uint16_t{43200}, uint16_t{65535}}) {
    for (uint8_t k = 0; k < 4; ++k) {
      PutPlanePixel(k, offset, static_cast<uint8_t>(0x10 + k));
      EXPECT_EQ(GetPlanePixel(k, offset), 0x10 + k);
      // Planes are written in ascending order, so the higher ones must still read 0 at this
      // offset, while the lower ones already hold their own values.
      for (uint8_t other = k + 1; other < 4; ++other) {
        EXPECT_EQ(GetPlanePixel(other, offset), 0) << "plane " << int(other) << " after " << int(k);
      }
    }
  }
}

TEST(PlaneAccess, DirectWriteAfterSetWritePlaneReachesThatPlaneOnly) {
  for (uint8_t k = 0; k < 4; ++k) {
    // A new machine for each plane keeps the 77 of an earlier round from being taken for a stray
    // write.
    test::UnchainedMachine machine;
    SetWritePlane(k);
    pc::WriteByte(VideoSegment, 1234, 77);
    for (uint8_t p = 0; p < 4; ++p) {
      EXPECT_EQ(machine.Pixel(p, 1234), p == k ? 77 : 0) << "SetWritePlane(" << int(k) << ")";
    }
  }
}

// The frame composed at the start of the next active display.
class FrameCatcher : public pc::Observer {
 public:
  void OnFrame(const pc::Frame& frame) override { frames.push_back(frame); }
  std::vector<pc::Frame> frames;
};

// From a retrace start on to the composition of the refresh it begins.
void RunToComposition(pc::Machine& machine) {
  // The caller must have just reached a retrace start, since the distance is counted from there to
  // the end of the frame period.
  machine.Advance(pc::DotsPerFrame - pc::RetraceStartInFrame);
}

// A virtual screen whose every pixel tells where it lies.
uint8_t Pattern(int x, int y) {
  // The sum wraps modulo 256. A shift by one column changes the value by 7 and by one row changes
  // it by 13, so a window that is slightly off gives mismatches.
  return static_cast<uint8_t>(x * 7 + y * 13);
}

TEST(Window, StartAddressAndPanningPickTheShownPixels) {
  struct Case {
    uint16_t start;
    uint8_t panning;
    int left, top;
  };
  // A row takes 160 addresses and an address covers four pixels, so top = start / 160 and left = 4
  // * (start % 160) + panning. For example, 11243 = 70 * 160 + 43, which with a panning of 1 gives
  // row 70 and column 4 * 43 + 1 = 173.
  const Case cases[] = {{0, 0, 0, 0}, {1, 3, 7, 0}, {11280, 0, 320, 70}, {11243, 1, 173, 70}, {240, 0, 320, 1}};
  test::UnchainedMachine machine;
  for (int y = 0; y < 409; ++y) {
    for (int x = 0; x < 640; ++x) {
      machine.PutPixel(static_cast<uint8_t>(x % 4), static_cast<uint16_t>(160 * y + x / 4), Pattern(x, y));
    }
  }
  FrameCatcher catcher;
  machine.machine().SetObserver(&catcher);
  for (const Case& c : cases) {
    // The address goes first: SetPixelPanning returns in the retrace that latches it, so the frame
    // composed next shows both values.
    SetStartAddress(c.start);
    SetPixelPanning(c.panning);
    // Frames composed during the two calls can still show the previous case, so they are dropped.
    catcher.frames.clear();
    RunToComposition(machine.machine());
    ASSERT_FALSE(catcher.frames.empty());
    const pc::Frame& frame = catcher.frames.back();
    EXPECT_EQ(frame.mode, pc::DisplayMode::Unchained);
    EXPECT_EQ(frame.startAddress, c.start);
    EXPECT_EQ(frame.panning, c.panning);
    int mismatches = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        mismatches += frame.pixels[320 * y + x] != Pattern(c.left + x, c.top + y);
      }
    }
    EXPECT_EQ(mismatches, 0) << "start " << c.start << " panning " << int(c.panning);
  }
  machine.machine().SetObserver(nullptr);
}

TEST(Window, SetPixelPanningWritesHalfPixelCountsWithInterruptsBackOn) {
  test::UnchainedMachine machine;
  for (uint8_t panning = 0; panning < 4; ++panning) {
    // Interrupts are turned off first so that the check below proves the call itself turns them
    // on.
    pc::DisableInterrupts();
    SetPixelPanning(panning);
    EXPECT_TRUE(machine.machine().InterruptsEnabled());
    // The flip-flop is in its index state: the next 3C0h write is an index.
    machine.machine().OutByte(vga::AttributeIndexData, 0x33);
    // 33h is the address source bit 20h plus register 13h, the pixel panning. Had the flip-flop
    // been waiting for data, 33h would have gone into a register instead of selecting one. A
    // panning of 3 reads back as 6.
    EXPECT_EQ(machine.machine().InByte(0x3C1), 2 * panning);
    machine.machine().InByte(vga::InputStatus1);
    EXPECT_EQ(ReadAttribute(machine.machine(), vga::HorizontalPixelPanning), 2 * panning);
  }
}

TEST(Window, StartAddressWrittenDuringARetraceIsLatchedAtTheNext) {
  test::UnchainedMachine machine;
  FrameCatcher catcher;
  machine.machine().SetObserver(&catcher);
  SetStartAddress(160);
  SetPixelPanning(0);  // latched: 160
  // Now inside a retrace; the new address must wait for its end.
  SetStartAddress(320);
  pc::Dots written = machine.machine().Now();
  // The remainder is the position within a frame period, and the quotient used below is the number
  // of that period.
  EXPECT_GE(written % pc::DotsPerFrame, pc::RetraceEndInFrame) << "written after the retrace ended";
  SetPixelPanning(0);
  pc::Dots returned = machine.machine().Now();
  // The write falls in the tail of one period, after its retrace, and the return falls in the
  // retrace of the following period, so the quotients differ by one.
  RunToComposition(machine.machine());
  // It returns at the start of the next retrace, one refresh period on.
  EXPECT_EQ(returned / pc::DotsPerFrame, written / pc::DotsPerFrame + 1);
  EXPECT_GE(returned % pc::DotsPerFrame, pc::RetraceStartInFrame);
  EXPECT_LT(returned % pc::DotsPerFrame, pc::RetraceEndInFrame);
  ASSERT_GE(catcher.frames.size(), 2u);
  // The frame composed while the second SetPixelPanning was waiting still shows the address
  // latched before it. Only the one composed after its return shows 320.
  EXPECT_EQ(catcher.frames[catcher.frames.size() - 2].startAddress, 160);
  EXPECT_EQ(catcher.frames.back().startAddress, 320);
  machine.machine().SetObserver(nullptr);
}

TEST(RetraceWaits, ReturnAtOnceWhenAlreadyThereAndOncePerFrameInPairs) {
  test::UnchainedMachine machine;
  pc::Machine& m = machine.machine();
  WaitRetraceStart();
  pc::Dots inside = m.Now();
  EXPECT_GE(inside % pc::DotsPerFrame, pc::RetraceStartInFrame);
  EXPECT_LT(inside % pc::DotsPerFrame, pc::RetraceEndInFrame);
  WaitRetraceStart();
  // The bound allows for a few port reads but is far below a wait for another retrace.
  EXPECT_LT(m.Now() - inside, 10 * pc::PortAccessCost) << "inside a retrace: no wait";
  WaitRetraceEnd();
  pc::Dots outside = m.Now();
  WaitRetraceEnd();
  EXPECT_LT(m.Now() - outside, 10 * pc::PortAccessCost) << "outside a retrace: no wait";
  WaitRetraceStart();
  pc::Dots previous = m.Now();
  for (int i = 0; i < 5; ++i) {
    // Without this wait, WaitRetraceStart would return at once in the same retrace and no frame
    // would pass.
    WaitRetraceEnd();
    WaitRetraceStart();
    EXPECT_EQ(m.Now() - previous, pc::DotsPerFrame);
    previous = m.Now();
  }
}

TEST(UploadPalette, BeginsAtEntryZeroWhateverTheIndex) {
  test::UnchainedMachine machine;
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) {
    // DAC components have six bits, hence the modulo 64. Neighbouring values differ, so an upload
    // shifted by one component would not compare equal.
    palette[i] = static_cast<uint8_t>((i * 5 + 3) % 64);
  }
  // Leaves the DAC at entry 77 with one of its three components written. The upload must set the
  // index again, or its data would start in the middle of that entry.
  machine.machine().OutByte(vga::DacWriteIndex, 77);
  machine.machine().OutByte(vga::DacData, 1);
  UploadPalette(palette.data());
  EXPECT_EQ(machine.Dac(), palette);
}

}  // namespace
