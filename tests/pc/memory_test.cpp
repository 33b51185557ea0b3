// Where CPU accesses land: the window, Map Mask, Read Map Select, chain 4
// and odd/even; the font ROM and unmapped memory.
#include <array>

#include <gtest/gtest.h>

#include <algorithm>

#include "pc/bios/font8x8.h"
#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/vga/vga.h"
#include "tests/pc/machine_access.h"

namespace {

using pc_test::WriteIndexed;
namespace port = pc::port;

// Tests of CPU memory accesses set the VGA's addressing registers through ports, make an access by
// segment and offset, and look straight into the four planes to see where it landed. A placement
// is the place expected there, a plane and an offset within it. The tables pair register values
// with placements, and each row runs on a new machine, so no register or byte carries over. The
// rest covers the accesses that never reach the planes, to the font ROM and to unmapped addresses.
struct Placement {
  int plane;
  uint16_t offset;
};

struct WriteCase {
  const char* name;
  uint8_t memoryMode;  // Sequencer 04h
  uint8_t mapMask;     // Sequencer 02h
  uint16_t address;    // CPU offset in the A000h window
  // Empty when the write must change nothing.
  std::vector<Placement> lands;
};

// Chain 4 takes the plane from the low two address bits and clears them in the offset: 1237h lands
// in plane 3 at 1234h. Odd/even does the same with bit 0, choosing planes 0 and 2 or planes 1 and
// 3. The Map Mask then removes planes, so 0200h under mask 0Eh, which lacks plane 0, is dropped.
const WriteCase WriteCases[] = {
    {"unchained, one plane", 0x06, 0x04, 0x1234, {{2, 0x1234}}},
    {"unchained, all planes", 0x06, 0x0F, 0x0001, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
    {"unchained, no plane", 0x06, 0x00, 0x0100, {}},
    {"unchained, top of the planes", 0x06, 0x09, 0xFFFF, {{0, 0xFFFF}, {3, 0xFFFF}}},
    {"chain 4 picks the plane from the address", 0x0E, 0x0F, 0x1237, {{3, 0x1234}}},
    {"chain 4 still obeys the Map Mask", 0x0E, 0x0E, 0x0200, {}},
    {"chain 4, plane 1", 0x0E, 0x0F, 0xFFFD, {{1, 0xFFFC}}},
    {"odd/even, even address", 0x02, 0x0F, 0x0010, {{0, 0x0010}, {2, 0x0010}}},
    {"odd/even, odd address", 0x02, 0x03, 0x0011, {{1, 0x0010}}},
};

TEST(CpuWrites, LandWhereMemoryModeAndMapMaskSay) {
  for (const WriteCase& c : WriteCases) {
    pc::Machine machine;
    // The mode set comes first because it loads all the registers; after it, the case changes only
    // the two it is about.
    machine.SetVideoMode(0x13);
    WriteIndexed(machine, port::SequencerIndex, 0x04, c.memoryMode);
    WriteIndexed(machine, port::SequencerIndex, 0x02, c.mapMask);
    // Starts as a copy of the memory and receives only the expected bytes. Comparing all of it
    // also catches a write that reaches a further plane or offset.
    pc::VideoMemory expected = machine.vga().memory;
    for (const Placement& p : c.lands) {
      expected.SetPlane(p.plane, p.offset, 0xA5);
    }
    machine.WriteByte(0xA000, c.address, 0xA5);
    EXPECT_TRUE(machine.vga().memory == expected) << c.name;
  }
}

struct ReadCase {
  const char* name;
  uint8_t memoryMode;    // Sequencer 04h
  uint8_t graphicsMode;  // Graphics Controller 05h
  uint8_t readMap;       // Graphics Controller 04h
  uint16_t address;
  Placement from;
};

// With chain 4, 4321h reads plane 1 at 4320h, whatever Read Map Select says. With host odd/even,
// address bit 0 takes the place of the low bit of the map number: map 0 at 0021h reads plane 1,
// and map 2 at 0020h reads plane 2.
const ReadCase ReadCases[] = {
    {"planar, Read Map Select", 0x06, 0x40, 2, 0x4321, {2, 0x4321}},
    {"planar, plane 3", 0x06, 0x40, 3, 0xFFFF, {3, 0xFFFF}},
    {"chain 4 ignores Read Map Select", 0x0E, 0x40, 2, 0x4321, {1, 0x4320}},
    {"host odd/even, odd address", 0x02, 0x10, 0, 0x0021, {1, 0x0020}},
    {"host odd/even, even address, maps 2/3", 0x02, 0x10, 2, 0x0020, {2, 0x0020}},
};

TEST(CpuReads, ComeFromThePlaneThatTheModeSelects) {
  for (const ReadCase& c : ReadCases) {
    pc::Machine machine;
    machine.SetVideoMode(0x13);
    // A reference into the machine, so the pattern below goes into its planes without passing
    // through the write logic.
    pc::VideoMemory& memory = machine.vga().memory;
    for (int plane = 0; plane < 4; ++plane) {
      for (int delta = -3; delta <= 3; ++delta) {
        // Gives the seven offsets around the target a different value in each plane, from 01h to
        // 37h; plane 2 at the target itself holds 24h. A wrong plane, or an offset wrong by up to
        // 3, therefore reads a different number. The cast lets offsets past FFFFh wrap to 0.
        memory.SetPlane(plane, static_cast<uint16_t>(c.from.offset + delta), static_cast<uint8_t>(0x10 * plane + delta + 4));
      }
    }
    WriteIndexed(machine, port::SequencerIndex, 0x04, c.memoryMode);
    WriteIndexed(machine, port::GraphicsIndex, 0x05, c.graphicsMode);
    WriteIndexed(machine, port::GraphicsIndex, 0x04, c.readMap);
    EXPECT_EQ(machine.ReadByte(0xA000, c.address), memory.Plane(c.from.plane, c.from.offset)) << c.name;
  }
}

TEST(CpuAccess, PutThenGetOnEachPlaneOfTheUnchainedMode) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  for (uint8_t plane = 0; plane < 4; ++plane) {
    // The Map Mask takes one bit per plane, while Read Map Select below takes the plane's number.
    WriteIndexed(machine, port::SequencerIndex, 0x02, static_cast<uint8_t>(1 << plane));
    machine.WriteByte(0xA000, 777, static_cast<uint8_t>(plane + 1));
  }
  // Reads start only after all four writes, so a later write that spilled into an earlier plane
  // would show.
  for (uint8_t plane = 0; plane < 4; ++plane) {
    WriteIndexed(machine, port::GraphicsIndex, 0x04, plane);
    EXPECT_EQ(machine.ReadByte(0xA000, 777), plane + 1);
  }
}

TEST(CpuAccess, WordAndBlockWritesWrapWithinTheSegment) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  // The low byte goes to FFFFh and the high byte wraps to 0000h. The setup leaves the Map Mask
  // open to all four planes, so the checks here may look at any of them.
  machine.WriteWord(0xA000, 0xFFFF, 0x2211);
  EXPECT_EQ(machine.vga().memory.Plane(0, 0xFFFF), 0x11);
  EXPECT_EQ(machine.vga().memory.Plane(3, 0x0000), 0x22);
  const std::array<uint8_t, 3> bytes{7, 8, 9};
  machine.CopyBytes(0xA000, 0xFFFE, bytes.data(), bytes.size());
  EXPECT_EQ(machine.vga().memory.Plane(1, 0xFFFE), 7);
  EXPECT_EQ(machine.vga().memory.Plane(1, 0xFFFF), 8);
  EXPECT_EQ(machine.vga().memory.Plane(1, 0x0000), 9);
  machine.FillBytes(0xA000, 0xFFFF, 0x44, 2);
  EXPECT_EQ(machine.vga().memory.Plane(2, 0xFFFF), 0x44);
  EXPECT_EQ(machine.vga().memory.Plane(2, 0x0000), 0x44);
}

TEST(CpuAccess, FarWritesGoToTheSegmentSetForTheirRunWhateverComesBetween) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  machine.SetFarSegment(0xA000);
  machine.WriteFarByte(0x1234, 0x5A);
  // Single accesses through other segments leave the run's segment alone.
  EXPECT_EQ(machine.ReadByte(pc::FontSegment, pc::FontOffset + 8 * 'A'), pc::RomFont8x8[8 * 'A']);
  machine.WriteByte(0xB800, 0x0010, 0x77);  // not mapped in this mode: ignored
  machine.WriteWord(0xB800, 0x0020, 0x7777);
  machine.WriteFarByte(0xFFFF, 0x6B);
  machine.WriteFarPair(0x2000, 0x71, 0x72);
  EXPECT_EQ(machine.vga().memory.Plane(0, 0x1234), 0x5A);
  EXPECT_EQ(machine.vga().memory.Plane(0, 0xFFFF), 0x6B);
  // A pair: the first byte at the offset, the second after it.
  EXPECT_EQ(machine.vga().memory.Plane(0, 0x2000), 0x71);
  EXPECT_EQ(machine.vga().memory.Plane(0, 0x2001), 0x72);
  // The next run's segment replaces it: A800h:0010h is A000h:8010h.
  machine.SetFarSegment(0xA800);
  machine.WriteFarByte(0x0010, 0x3C);
  EXPECT_EQ(machine.vga().memory.Plane(0, 0x8010), 0x3C);
  // Offset 0010h is where the byte would have gone if segment A000h were still in use.
  EXPECT_EQ(machine.vga().memory.Plane(0, 0x0010), 0);
}

TEST(CpuAccess, APairAtADisplacementLandsAtTheSumWrappedWithinTheSegment) {
  struct PairCase {
    uint16_t base;
    uint16_t displacement;
    uint16_t first;  // where the first byte lands; the second follows, wrapped
  };
  // The decimal 1120 is 460h, so the second row lands at 2460h. FF00h + 0140h is 10040h, of which
  // 16 bits leave 0040h.
  const PairCase cases[] = {
      {0x2000, 0, 0x2000},
      {0x2000, 1120, 0x2460},
      {0xFF00, 0x0140, 0x0040},  // the sum passes FFFFh
      {0x1000, 0x9000, 0xA000},  // a displacement above 7FFFh
      {0xFFF0, 0x000F, 0xFFFF},  // the second byte wraps to 0000h
  };
  for (const PairCase& c : cases) {
    pc::Machine machine;
    pc_test::EnterUnchainedRegisters(machine);
    machine.SetFarSegment(0xA000);
    machine.WriteFarPairAt(c.base, c.displacement, 0x71, 0x72);
    uint16_t second = static_cast<uint16_t>(c.first + 1);
    EXPECT_EQ(machine.vga().memory.Plane(0, c.first), 0x71) << std::hex << c.base << "h + " << c.displacement << "h";
    EXPECT_EQ(machine.vga().memory.Plane(0, second), 0x72) << std::hex << c.base << "h + " << c.displacement << "h";
    // Shows that the displacement was added; with a displacement of 0 the base is itself the
    // target and holds the first byte.
    EXPECT_EQ(machine.vga().memory.Plane(0, c.base), c.displacement == 0 ? 0x71 : 0)
        << "nothing lands at the base itself";
  }
}

struct WindowCase {
  uint8_t miscellaneous;  // Graphics Controller 06h, memory map select in bits 3..2
  uint16_t segment;
  uint16_t offset;
  bool mapped;
};

// Select 0 maps A0000h to BFFFFh, 1 the 64 KB at A0000h, 2 the 32 KB at B0000h and 3 the 32 KB at
// B8000h. A linear address is segment * 16 + offset: 9FFFh:000Fh is 9FFFFh, one byte below the
// window, and B000h:8000h is B8000h.
const WindowCase WindowCases[] = {
    {0x01, 0xA000, 0x0000, true},  {0x01, 0xB000, 0xFFFF, true},  {0x01, 0xC000, 0x0000, false},
    {0x05, 0xA000, 0xFFFF, true},  {0x05, 0xB000, 0x0000, false}, {0x05, 0x9FFF, 0x000F, false},
    {0x09, 0xB000, 0x7FFF, true},  {0x09, 0xB800, 0x0000, false}, {0x09, 0xA000, 0x0000, false},
    {0x0D, 0xB800, 0x7FFF, true},  {0x0D, 0xB000, 0x7FFF, false}, {0x0D, 0xB800, 0x8000, false},
    {0x0D, 0xB000, 0x8000, true},  // the same place through another segment
};

TEST(MemoryWindow, MemoryMapSelectPlacesTheWindow) {
  for (const WindowCase& c : WindowCases) {
    pc::Machine machine;
    pc_test::EnterUnchainedRegisters(machine);
    WriteIndexed(machine, port::GraphicsIndex, 0x06, c.miscellaneous);
    // 5Ch differs from both the cleared memory and the FFh of an unmapped read, so neither can be
    // mistaken for it.
    machine.WriteByte(c.segment, c.offset, 0x5C);
    // The setup leaves the memory all zero, so a difference anywhere means that the write landed.
    bool written = !(machine.vga().memory == pc::VideoMemory{});
    EXPECT_EQ(written, c.mapped) << std::hex << "misc " << int(c.miscellaneous) << " at " << c.segment << ":" << c.offset;
    EXPECT_EQ(machine.ReadByte(c.segment, c.offset), c.mapped ? 0x5C : 0xFF);
  }
}

TEST(MemoryWindow, TextModeCellsAtB800LandInPlanes0And1) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  machine.WriteByte(0xB800, 2 * (80 * 3 + 5), 'Q');
  machine.WriteByte(0xB800, 2 * (80 * 3 + 5) + 1, 0x1E);
  // Row 3, column 5 is cell 245 at byte 490. The attribute is written at 491, but odd/even
  // addressing clears bit 0, so it lies in plane 1 at 490 too.
  const uint16_t address = 2 * (80 * 3 + 5);
  EXPECT_EQ(machine.vga().memory.Plane(0, address), 'Q');
  EXPECT_EQ(machine.vga().memory.Plane(1, address), 0x1E);
  EXPECT_EQ(machine.ReadByte(0xB800, address), 'Q');
  EXPECT_EQ(machine.ReadByte(0xB800, address + 1), 0x1E);
  EXPECT_EQ(machine.ReadByte(0xA000, 0), 0xFF) << "no graphics window in text mode";
}

TEST(FontRom, GetFontAddressPointsAtAllTwoKilobytesOfTheFont) {
  pc::Machine machine;
  for (uint8_t font : {uint8_t{0x03}, uint8_t{0x02}, uint8_t{0x06}}) {
    // The far address has its segment in the high word and its offset in the low word. All three
    // font numbers must lead to the same 8 by 8 font.
    uint32_t address = machine.GetFontAddress(font);
    uint16_t segment = static_cast<uint16_t>(address >> 16);
    uint16_t offset = static_cast<uint16_t>(address);
    EXPECT_GE(segment, 0xC000) << "in ROM";
    // Keeps offset + n from wrapping to the start of the segment in the loop below.
    ASSERT_LE(offset, 0x10000 - 2048) << "all 2,048 bytes inside one segment";
    for (uint16_t n = 0; n < 2048; ++n) {
      ASSERT_EQ(machine.ReadByte(segment, static_cast<uint16_t>(offset + n)), pc::RomFont8x8[n]) << "byte " << n;
    }
  }
}

// The show's pages are drawn from 20h..7Eh: the lower half must stay the
// drawing it was when the golden traces were made (FNV-1a of its 1,024
// bytes, taken then).
TEST(FontRom, LowerHalfIsTheMachinesOwnDrawing) {
  uint32_t hash = 0x811C9DC5;
  for (size_t at = 0; at < 1024; ++at) {
    // The XOR comes before the multiplication, as FNV-1a requires, and the product wraps at 32
    // bits as part of the hash. The 1,024 bytes are the first 128 glyphs of eight rows.
    hash = (hash ^ pc::RomFont8x8[at]) * 0x01000193;
  }
  EXPECT_EQ(hash, 0xAD0DD1E9u);
}

// Code page 437 beyond ASCII, for pages that use it: letters, lines, blocks.
TEST(FontRom, UpperHalfHoldsCodePage437) {
  // Copies the eight row bytes of one glyph, top row first. Bit 7 is the leftmost pixel, which is
  // why the left half block is F0h in each row.
  auto glyph = [](int code) {
    return std::array<uint8_t, 8>{pc::RomFont8x8[8 * code], pc::RomFont8x8[8 * code + 1],
                                  pc::RomFont8x8[8 * code + 2], pc::RomFont8x8[8 * code + 3],
                                  pc::RomFont8x8[8 * code + 4], pc::RomFont8x8[8 * code + 5],
                                  pc::RomFont8x8[8 * code + 6], pc::RomFont8x8[8 * code + 7]};
  };
  EXPECT_EQ(glyph(0xDB), (std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})) << "full block";
  EXPECT_EQ(glyph(0xDC), (std::array<uint8_t, 8>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})) << "lower half block";
  EXPECT_EQ(glyph(0xDD), (std::array<uint8_t, 8>{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0})) << "left half";
  EXPECT_EQ(glyph(0xC4), (std::array<uint8_t, 8>{0, 0, 0, 0, 0xFF, 0, 0, 0})) << "single line";
  // The single line is drawn in row 4, so the corner needs the right half of that row filled to
  // join it.
  EXPECT_EQ(glyph(0xDA)[4] & 0x0F, 0x0F) << "a corner's arm meets the line";
  // Stops before FFh, which is a blank in code page 437 and has no ink to find.
  for (int code = 0x80; code <= 0xFE; ++code) {
    std::array<uint8_t, 8> rows = glyph(code);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](uint8_t row) { return row != 0; }))
        << std::hex << code << "h has ink";
  }
  EXPECT_NE(glyph(0x82), glyph('e')) << "é is not e";
}

TEST(FontRom, WritesAreIgnored) {
  pc::Machine machine;
  uint32_t address = machine.GetFontAddress(0x03);
  uint16_t segment = static_cast<uint16_t>(address >> 16);
  uint16_t offset = static_cast<uint16_t>(address + 8 * 'A');
  uint8_t before = machine.ReadByte(segment, offset);
  // The complement differs from the stored byte in all eight bits, so a write that took effect
  // could not go unnoticed.
  machine.WriteByte(segment, offset, static_cast<uint8_t>(~before));
  EXPECT_EQ(machine.ReadByte(segment, offset), before);
}

TEST(UnmappedMemory, ReadsFFAndIgnoresWrites) {
  // One place below the video window, one just after it and one past the first megabyte:
  // FFFFh:FFFFh is 10FFEFh. F000h:0000h must read as unmapped as well.
  const std::array<std::pair<uint16_t, uint16_t>, 5> places{{
      {0x0000, 0x0000}, {0x1234, 0x5678}, {0xC000, 0x0000}, {0xF000, 0x0000}, {0xFFFF, 0xFFFF},
  }};
  for (auto [segment, offset] : places) {
    pc::Machine machine;
    machine.SetVideoMode(0x13);
    // A copy of the whole VGA state, so the comparison covers registers as well as memory.
    pc::Vga before = machine.vga();
    machine.WriteByte(segment, offset, 0x00);
    machine.FillBytes(segment, offset, 0x00, 16);
    EXPECT_TRUE(machine.vga() == before) << std::hex << segment << ":" << offset;
    EXPECT_EQ(machine.ReadByte(segment, offset), 0xFF) << std::hex << segment << ":" << offset;
  }
}

}  // namespace
