// Font expansion, row colouring, the glyph blit and the text pages.
#include <cstring>

#include <gtest/gtest.h>

#include "content/content.h"
#include "pc/bios/font8x8.h"
#include "program/scene/glyphs.h"
#include "program/scene/text_pages.h"
#include "tests/program/machine_fixture.h"

namespace {

// Sets one glyph row of GlyphSet as ExpandFont would from a font byte.
void ExpandRow(int glyph, int row, uint8_t bits) {
  for (int c = 0; c < 8; ++c) {
    GlyphSet[64 * glyph + 8 * row + c] = (bits & (0x80 >> c)) ? FontInkColour : 0;
  }
}

std::array<uint8_t, 8> Row(int glyph, int row) {
  std::array<uint8_t, 8> bytes{};
  std::memcpy(bytes.data(), &GlyphSet[64 * glyph + 8 * row], 8);
  return bytes;
}

TEST(ExpandFont, ReadsTheFontServiceBitByBit) {
  test::BoundMachine machine;
  std::memset(GlyphSet, 0x55, sizeof GlyphSet);
  ExpandFont();
  pc::FarAddress font = pc::GetFontAddress(vga::Font8x8);
  for (int n = 0; n < 2048; ++n) {
    uint8_t bits = machine.machine().ReadByte(font.segment, static_cast<uint16_t>(font.offset + n));
    for (int c = 0; c < 8; ++c) {
      ASSERT_EQ(GlyphSet[8 * n + c], (bits & (0x80 >> c)) ? FontInkColour : 0)
          << "font byte " << n << " pixel " << c;
    }
  }
  // Space is blank, 'A' has ink.
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(GlyphSet[64 * ' ' + i], 0);
  }
  int ink = 0;
  for (int i = 0; i < 64; ++i) {
    ink += GlyphSet[64 * 'A' + i] != 0;
  }
  EXPECT_GT(ink, 8);
}

TEST(ColourGlyphRows, EachRowTakesItsColour) {
  std::memset(GlyphSet, 0, sizeof GlyphSet);
  ExpandRow(65, 3, 0x81);
  ExpandRow(65, 4, 0x81);
  ExpandRow(65, 0, 0x81);
  ExpandRow(65, 7, 0x81);
  ExpandRow(66, 1, 0xFF);
  EXPECT_EQ(Row(65, 3), (std::array<uint8_t, 8>{250, 0, 0, 0, 0, 0, 0, 250}));
  ColourGlyphRows();
  EXPECT_EQ(Row(65, 3), (std::array<uint8_t, 8>{80, 0, 0, 0, 0, 0, 0, 80}));
  EXPECT_EQ(Row(65, 4), (std::array<uint8_t, 8>{80, 0, 0, 0, 0, 0, 0, 80}));
  EXPECT_EQ(Row(65, 0), (std::array<uint8_t, 8>{32, 0, 0, 0, 0, 0, 0, 32}));
  EXPECT_EQ(Row(65, 7), (std::array<uint8_t, 8>{32, 0, 0, 0, 0, 0, 0, 32}));
  EXPECT_EQ(Row(66, 1), (std::array<uint8_t, 8>{48, 48, 48, 48, 48, 48, 48, 48}));
  EXPECT_EQ(Row(66, 0), (std::array<uint8_t, 8>{}));
}

// Glyph `code` with pixel c of row r numbered 10 r + c + 1.
void NumberGlyph(uint8_t code) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      GlyphSet[64 * code + 8 * r + c] = static_cast<uint8_t>(10 * r + c + 1);
    }
  }
}

// A numbered glyph drawn at PlaneOffset `start`: plane p of row r holds
// pixels p and p + 4 at R = start + 160 r (wrapped) and R + 1.
void ExpectNumberedGlyphAt(test::UnchainedMachine& machine, uint16_t start) {
  for (int r = 0; r < 8; ++r) {
    uint16_t row = static_cast<uint16_t>(start + 160 * r);
    for (uint8_t p = 0; p < 4; ++p) {
      EXPECT_EQ(machine.Pixel(p, row), 10 * r + p + 1) << "row " << r << " plane " << int(p);
      EXPECT_EQ(machine.Pixel(p, static_cast<uint16_t>(row + 1)), 10 * r + p + 5)
          << "row " << r << " plane " << int(p);
    }
  }
}

TEST(DrawGlyph, RowPixelsLandOnTheirPlanes) {
  test::UnchainedMachine machine;
  NumberGlyph(200);
  DrawGlyph(200, 5);
  ExpectNumberedGlyphAt(machine, TextBandOffset + 5);
  // Pixel c of row r lands on virtual x = 4 (D mod 160) + c, y = D div 160 + r.
  EXPECT_EQ(machine.VirtualPixel(20 + 6, 212 + 3), 37);
}

// Row starts wrap within the segment as the offsets do: a cell whose start is
// FF60h has its row 1 at 0000h.
TEST(DrawGlyph, RowStartsPastFFFFhWrapToTheSegmentsStart) {
  test::UnchainedMachine machine;
  NumberGlyph(201);
  constexpr uint16_t start = 0xFF60;
  DrawGlyph(201, static_cast<uint16_t>(start - TextBandOffset));
  ExpectNumberedGlyphAt(machine, start);
  EXPECT_EQ(machine.Pixel(0, 0x0000), 11);
  EXPECT_EQ(machine.Pixel(3, 0x03C1), 78);
}

// The band as drawn: every pixel of virtual rows 212..241.
std::vector<uint8_t> Band(test::BoundMachine& machine) {
  std::vector<uint8_t> band;
  for (int y = 212; y <= 241; ++y) {
    for (int x = 0; x < 640; ++x) {
      band.push_back(machine.VirtualPixel(x, y));
    }
  }
  return band;
}

class TextPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExpandFont();
    ColourGlyphRows();
  }
  test::UnchainedMachine machine_;
};

TEST_F(TextPageTest, CellsOfCharactersZero39_40And119) {
  // A glyph with only its corner pixels set shows where each cell lies.
  std::memset(&GlyphSet[64 * 1], 0, 64);
  GlyphSet[64 * 1 + 0] = 11;        // top-left
  GlyphSet[64 * 1 + 63] = 22;       // bottom-right
  struct Cell {
    uint16_t index;
    int left, top;
  };
  for (Cell cell : {Cell{0, 156, 212}, Cell{39, 468, 212}, Cell{40, 156, 223}, Cell{119, 468, 234}}) {
    // DrawTextPage's arithmetic for character i.
    DrawGlyph(1, static_cast<uint16_t>(LineBases[cell.index / 40] + 2 * cell.index));
    EXPECT_EQ(machine_.VirtualPixel(cell.left, cell.top), 11) << "character " << cell.index;
    EXPECT_EQ(machine_.VirtualPixel(cell.left + 7, cell.top + 7), 22) << "character " << cell.index;
  }
}

// Pages may hold code page 437 beyond ASCII (an e with an acute, 82h; a
// double line, CDh): drawn from the adapter's own 8 x 8 font, as all glyphs.
TEST_F(TextPageTest, CodePage437BeyondAsciiDrawsFromTheAdaptersFont) {
  for (uint8_t code : {uint8_t{0x82}, uint8_t{0xCD}, uint8_t{0xDB}}) {
    DrawGlyph(code, LineBases[0]);
    int ink = 0;
    for (int row = 0; row < 8; ++row) {
      uint8_t bits = pc::RomFont8x8[8 * code + row];
      for (int column = 0; column < 8; ++column) {
        uint8_t expected = (bits & (0x80 >> column)) ? RowColours[7 - row] : 0;
        ink += expected != 0;
        ASSERT_EQ(machine_.VirtualPixel(156 + column, 212 + row), expected)
            << std::hex << int{code} << "h row " << row << " pixel " << column;
      }
    }
    EXPECT_GT(ink, 4) << std::hex << int{code} << "h has a glyph";
  }
}

TEST_F(TextPageTest, PageReplacesWhateverWasThereAndStarsOutsideCellsStay) {
  // Stars: inside a cell, between lines, left of the cells.
  machine_.PutPixel(0, static_cast<uint16_t>(160 * 213 + 40), 255);  // x 160, in cell 0
  machine_.PutPixel(1, static_cast<uint16_t>(160 * 221 + 50), 253);  // between lines 0 and 1
  machine_.PutPixel(2, static_cast<uint16_t>(160 * 215 + 10), 251);  // left of the cells
  DrawTextPage(3);
  std::vector<uint8_t> afterPage3 = Band(machine_);
  EXPECT_NE(machine_.VirtualPixel(160, 213), 255);
  EXPECT_EQ(machine_.VirtualPixel(4 * 50 + 1, 221), 253);
  EXPECT_EQ(machine_.VirtualPixel(4 * 10 + 2, 215), 251);

  for (uint16_t other = 0; other < 7; ++other) {
    DrawTextPage(other);
    DrawTextPage(3);
    EXPECT_EQ(Band(machine_), afterPage3) << "page 3 after page " << other;
  }
  DrawTextPage(3);
  EXPECT_EQ(Band(machine_), afterPage3) << "drawing a page twice";
}

TEST_F(TextPageTest, DrawsTheStoredTextInOrder) {
  DrawTextPage(0);
  for (int i = 0; i < 120; ++i) {
    uint8_t code = TextPages[i];
    int line = i / 40;
    int column = i % 40;
    int left = 156 + 8 * column;
    int top = 212 + 11 * line;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        ASSERT_EQ(machine_.VirtualPixel(left + c, top + r), GlyphSet[64 * code + 8 * r + c])
            << "character " << i << " row " << r << " pixel " << c;
      }
    }
  }
}

TEST_F(TextPageTest, SpacesClearTheirCells) {
  for (int x = 156; x < 476; ++x) {
    machine_.PutPixel(static_cast<uint8_t>(x % 4), static_cast<uint16_t>(160 * 223 + x / 4), 99);
  }
  for (uint16_t i = 0; i < 40; ++i) {
    DrawGlyph(' ', static_cast<uint16_t>(LineBases[1] + 2 * (40 + i)));
  }
  for (int x = 156; x < 476; ++x) {
    EXPECT_EQ(machine_.VirtualPixel(x, 223), 0) << "pixel " << x;
  }
}

}  // namespace
