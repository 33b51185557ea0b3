// BIOS video services 10h/02h, 10h/12h and 11h/10h: a palette and a font of
// the program's own in text mode, and the ROM font the mode 03h set loads
// into plane 2, which text frames are drawn from.
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "pc/bios/text_font/text_font_8x16.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "pc/vga/vga.h"
#include "tests/pc/machine_access.h"

namespace {

using pc_test::ReadAttribute;
using pc_test::ReadIndexed;
namespace port = pc::port;

// Because 37 is odd, the bytes run through all 256 values before repeating, so a glyph or line put
// in the wrong place is noticed. Seed 5 starts 5, 42, 79.
std::vector<uint8_t> Glyphs(int lines, uint8_t seed) {
  std::vector<uint8_t> glyphs(static_cast<size_t>(256 * lines));
  for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<uint8_t>(i * 37 + seed);
  return glyphs;
}

std::unique_ptr<pc::Frame> Composed(const pc::Machine& machine) {
  auto frame = std::make_unique<pc::Frame>();
  machine.ComposeNow(*frame);
  return frame;
}

TEST(BiosFont, TheTextModeSetLoadsTheRomFontIntoPlaneTwoAndFramesDrawFromIt) {
  pc::Machine machine;
  // Going through the graphics mode first replaces what was in video memory, so the font found
  // afterwards comes from the mode 03h set that follows.
  machine.SetVideoMode(0x13);
  machine.SetVideoMode(0x03);
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int line = 0; line < 32; ++line) {
      // Plane 2 gives each glyph 32 bytes whatever its height. The ROM font fills the first 16 and
      // the rest must be zero: glyph 65 starts at byte 2080 of the plane but at 1040 of the table.
      uint8_t expected = line < 16 ? pc::TextFont8x16[static_cast<size_t>(glyph * 16 + line)] : 0;
      ASSERT_EQ(machine.vga().memory.Plane(2, static_cast<uint16_t>(glyph * 32 + line)), expected)
          << "glyph " << glyph << ", line " << line;
    }
  }
  EXPECT_EQ(Composed(machine)->textFont, pc::TextFont8x16);
}

TEST(BiosFont, AUserFontGoesToItsBlockAndCharactersAndSetsTheHeight) {
  struct Case {
    uint8_t lines;
    uint16_t first;
    uint16_t count;
    uint8_t block;
    // Where the block starts in plane 2. Blocks are not in address order: block 1 is at 4000h, and
    // block 5 at 6000h.
    uint16_t planeBase;
    // The low five bits hold the height less one and bit 6 stays set: 16 lines give 4Fh, 14 give
    // 4Dh, 8 give 47h.
    uint8_t maximumScanLine;  // CRTC 09h after the load
    // The cursor follows the height, starting at lines - 3 and ending at lines - 2: 0Dh and 0Eh
    // for 16 lines, 05h and 06h for 8.
    uint8_t cursorStart, cursorEnd;
  };
  for (const Case& c : {Case{16, 0, 256, 0, 0x0000, 0x4F, 0x0D, 0x0E}, Case{8, 0, 256, 0, 0x0000, 0x47, 0x05, 0x06},
                        Case{14, 65, 3, 0, 0x0000, 0x4D, 0x0B, 0x0C}, Case{16, 0, 256, 1, 0x4000, 0x4F, 0x0D, 0x0E},
                        Case{16, 10, 2, 5, 0x6000, 0x4F, 0x0D, 0x0E}}) {
    SCOPED_TRACE(testing::Message() << int{c.lines} << " lines, block " << int{c.block} << ", from " << c.first);
    pc::Machine machine;
    machine.SetVideoMode(0x03);
    std::vector<uint8_t> glyphs = Glyphs(c.lines, 5);
    pc::Dots before = machine.Now();
    machine.LoadUserFont(glyphs.data(), c.count, c.first, c.block, c.lines);
    EXPECT_GT(machine.Now(), before) << "the service takes time";
    for (int glyph = 0; glyph < 256; ++glyph) {
      for (int line = 0; line < 16; ++line) {
        bool loaded = glyph >= c.first && glyph < c.first + c.count && line < c.lines;
        uint8_t expected = loaded ? glyphs[static_cast<size_t>((glyph - c.first) * c.lines + line)]
                           : c.planeBase == 0 ? pc::TextFont8x16[static_cast<size_t>(glyph * 16 + line)]
                                              : 0;
        ASSERT_EQ(machine.vga().memory.Plane(2, static_cast<uint16_t>(c.planeBase + glyph * 32 + line)), expected)
            << "glyph " << glyph << ", line " << line;
      }
    }
    EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x09), c.maximumScanLine);
    EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x0A), c.cursorStart);
    EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x0B), c.cursorEnd);
  }
}

TEST(BiosFont, ALoadedFontIsWhatTheFrameCarries) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  std::vector<uint8_t> glyphs = Glyphs(16, 9);
  machine.LoadUserFont(glyphs.data(), 256, 0, 0, 16);
  std::unique_ptr<pc::Frame> frame = Composed(machine);
  EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), frame->textFont.begin()));
  machine.SetVideoMode(0x03);
  EXPECT_EQ(Composed(machine)->textFont, pc::TextFont8x16) << "a mode set loads the ROM font again";
}

TEST(BiosPalette, AllPaletteRegistersAndTheOverscanFromOneTable) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  // Sixteen palette registers, then the overscan colour, which is read back through attribute
  // index 11h.
  const uint8_t table[17] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0x3F, 0x21};
  machine.SetAllPaletteRegisters(table);
  for (uint8_t i = 0; i < 16; ++i) {
    EXPECT_EQ(ReadAttribute(machine, i), table[i]) << int{i};
  }
  EXPECT_EQ(ReadAttribute(machine, 0x11), 0x21);
  std::unique_ptr<pc::Frame> frame = Composed(machine);
  EXPECT_EQ(frame->textColours, (std::array<uint8_t, 16>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0x3F}));
  EXPECT_TRUE(machine.vga().attribute.DisplayEnabled()) << "the screen is on again after the service";
}

TEST(BiosPalette, ABlockOfDacRegistersChangesThoseAndNoOthers) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  // A copy, taken before the service runs, to compare the untouched entries with.
  std::array<uint8_t, 768> before = machine.vga().dac.entries;
  const uint8_t colours[6] = {1, 2, 3, 0x3F, 0x20, 0x00};
  machine.SetBlockOfDacRegisters(20, 2, colours);
  for (size_t i = 0; i < 768; ++i) {
    // A register is three bytes, so two registers from 20 cover components 60 to 65. Checking all
    // 768 catches a write that starts early or runs over.
    uint8_t expected = i >= 60 && i < 66 ? colours[i - 60] : before[i];
    ASSERT_EQ(machine.vga().dac.entries[i], expected) << "component " << i;
  }
}

}  // namespace
