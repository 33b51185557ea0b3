/*
 * Draws text screens into a buffer of one byte per dot and compares single dots with the font and
 * with the expected DAC entries. The fixture fills a frame by hand, so blinking and colours are
 * tested without a machine; the cursor cases instead program a pc::Machine's CRTC and render the
 * frame it composes. Blinking depends only on the frame number passed in, so any phase can be
 * drawn directly and in any order. Expected glyph dots are read from the same font table, so these
 * tests check placement and colour, not the shapes themselves.
 */
#include "front/text/text_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front/display_colours.h"
#include "front/text/text_font.h"
#include "pc/machine.h"
#include "tests/pc/machine_access.h"

namespace front {
namespace {

class TextRendererTest : public testing::Test {
 protected:
  TextRendererTest() : frame_(std::make_unique<pc::Frame>()), dots_(TextPictureDots) {
    frame_->mode = pc::DisplayMode::Text03h;
    frame_->textBlink = true;  // as mode 03h leaves it
    // 80 x 25 cells of two bytes, character then attribute: spaces in light grey on black. A test
    // then only has to write the cells it looks at.
    for (size_t cell = 0; cell < 2000; ++cell) {
      frame_->text[cell * 2] = 0x20;
      frame_->text[cell * 2 + 1] = 0x07;
    }
  }

  // Row 3, column 5 is cell 245, so its character is byte 490 and its attribute byte 491.
  void Put(int row, int column, uint8_t character, uint8_t attribute) {
    frame_->text[(row * 80 + column) * 2] = character;
    frame_->text[(row * 80 + column) * 2 + 1] = attribute;
  }
  void Render(uint64_t frameNumber) {
    // A span of fixed extent needs a buffer of exactly that size, which is why dots_ is sized once
    // in the constructor and never resized.
    RenderTextScreen(*frame_, frameNumber, std::span<uint8_t, TextPictureDots>(dots_));
  }
  // Dot (x, y) of the cell at (row, column).
  uint8_t Dot(int row, int column, int x, int y) const {
    return dots_[(row * CellHeight + y) * TextPictureWidth + column * CellWidth + x];
  }
  static bool FontDot(uint8_t character, int x, int y) {
    // Sixteen bytes per character, one per scan line, with the leftmost dot in bit 7. The font has
    // eight columns; the ninth is the renderer's work, so callers keep x below 8.
    return (TextFont8x16[character * 16 + y] & (0x80 >> x)) != 0;
  }

  std::unique_ptr<pc::Frame> frame_;
  std::vector<uint8_t> dots_;
};

TEST_F(TextRendererTest, CellShowsItsGlyphInItsColours) {
  // The low four bits, 0Eh, are the foreground and bits 4 to 6, here 1, the background.
  Put(3, 5, 'A', 0x1E);  // yellow on blue
  Render(0);
  const uint8_t yellow = 0x3E;
  const uint8_t blue = 0x01;
  for (int y = 0; y < CellHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(Dot(3, 5, x, y), FontDot('A', x, y) ? yellow : blue) << x << "," << y;
    }
    EXPECT_EQ(Dot(3, 5, 8, y), blue) << "ninth column, row " << y;
  }
  EXPECT_EQ(Dot(3, 4, 8, 0), 0x00);  // the neighbour keeps its black background
}

TEST_F(TextRendererTest, AttributeColoursUseTheTextModeDacEntries) {
  // A character with lit and unlit dots: the first lit and unlit dot of 'A'.
  int litX = -1, litY = -1, darkX = -1, darkY = -1;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Only the first hit is kept, because later ones find litX already set; the same holds for
      // the unlit dot below.
      if (FontDot('A', x, y) && litX < 0) litX = x, litY = y;
      if (!FontDot('A', x, y) && darkX < 0) darkX = x, darkY = y;
    }
  }
  ASSERT_GE(litX, 0);
  ASSERT_GE(darkX, 0);
  for (int colour = 0; colour < 16; ++colour) {
    // The background is the colour without its intensity bit, so bit 7 stays clear and nothing
    // blinks. Colour 11 gives 3Bh: foreground 11 on background 3.
    Put(0, colour, 'A', uint8_t(colour | ((colour & 7) << 4)));
  }
  Render(0);
  // The entries do not simply count up: colour 6 is 14h and the bright colours start at 38h. For
  // colour 14 the lit dot is 3Eh and the unlit one, background 6, is 14h.
  const uint8_t expected[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(Dot(0, colour, litX, litY), expected[colour]) << colour;
    EXPECT_EQ(Dot(0, colour, darkX, darkY), expected[colour & 7]) << colour;
  }
}

TEST_F(TextRendererTest, NinthColumnRepeatsTheEighthOnlyForC0hToDFh) {
  bool litInRange = false;
  bool litOutside = false;
  for (int character = 0; character < 256; ++character) {
    // All 256 characters fit in the first four rows; C0h, for instance, is 192 and lands in row 2,
    // column 32.
    Put(character / 80, character % 80, uint8_t(character), 0x0F);
  }
  Render(0);
  for (int character = 0; character < 256; ++character) {
    const bool repeats = character >= 0xC0 && character <= 0xDF;
    for (int y = 0; y < CellHeight; ++y) {
      const bool eighthLit = FontDot(uint8_t(character), 7, y);
      (repeats ? litInRange : litOutside) |= eighthLit;
      const uint8_t expected = repeats && eighthLit ? 0x3F : 0x00;
      EXPECT_EQ(Dot(character / 80, character % 80, 8, y), expected)
          << std::hex << character << " row " << std::dec << y;
    }
  }
  // If the font lit no eighth column on one side of the range, the loop above would pass without
  // having tested the rule there.
  EXPECT_TRUE(litInRange) << "the font lights no eighth column in C0h..DFh";
  EXPECT_TRUE(litOutside) << "the font lights no eighth column outside C0h..DFh";
}

TEST_F(TextRendererTest, CursorBlinksEvery16FramesOnItsScanLines) {
  Put(22, 0, '_', 0x0F);
  // A neighbour in the same attribute, so a cursor that spilled over to the right would show up in
  // it.
  Put(22, 1, 0x00, 0x0F);
  frame_->cursorRow = 22;
  frame_->cursorColumn = 0;
  frame_->cursorVisible = true;
  frame_->cursorStartLine = 13;
  frame_->cursorEndLine = 14;
  // Frames on both sides of each change: lit at 0 and 7, dark at 8 and 15, lit again at 16 and 23,
  // dark at 24.
  for (uint64_t frameNumber : {0, 7, 8, 15, 16, 23, 24}) {
    SCOPED_TRACE(frameNumber);
    Render(frameNumber);
    const bool lit = frameNumber % 16 < 8;
    for (int y = 0; y < CellHeight; ++y) {
      for (int x = 0; x < CellWidth; ++x) {
        const bool cursorDot = lit && y >= 13 && y <= 14;
        const bool glyphDot = x < 8 && FontDot('_', x, y);
        ASSERT_EQ(Dot(22, 0, x, y), cursorDot || glyphDot ? 0x3F : 0x00) << x << "," << y;
      }
    }
    EXPECT_EQ(Dot(22, 1, 0, 14), 0x00);  // only the cursor's cell
  }
  frame_->cursorVisible = false;
  // Frame 0 is in the lit half of the blink, so only cursorVisible can keep the cursor away.
  Render(0);
  for (int y = 13; y <= 14; ++y) {
    EXPECT_EQ(Dot(22, 0, 8, y), 0x00);  // the ninth column is never part of '_'
  }
}

// The scan lines of cell (row, column) that are all foreground (the cursor
// covers all nine columns), on a blank screen of light grey on black.
std::vector<int> CoveredLines(const std::vector<uint8_t>& dots, int row, int column) {
  std::vector<int> lines;
  for (int y = 0; y < CellHeight; ++y) {
    bool covered = true;
    for (int x = 0; x < CellWidth; ++x) {
      // 07h is the foreground of the blank screen's attribute. One dot of any other value rules
      // the whole line out.
      covered &= dots[(row * CellHeight + y) * TextPictureWidth + column * CellWidth + x] == 0x07;
    }
    if (covered) lines.push_back(y);
  }
  return lines;
}

// Both ends are included; a first line after the last gives an empty list.
std::vector<int> LinesFrom(int first, int last) {
  std::vector<int> lines;
  for (int line = first; line <= last; ++line) lines.push_back(line);
  return lines;
}

// The software PC after the mode 03h set, with the cursor's CRTC registers
// as a case writes them through 3D4h/3D5h: the drawn cursor follows them.
TEST(TextCursor, DrawnOnTheScanLinesAndAtTheLocationTheCrtcHolds) {
  struct Case {
    std::string name;
    std::optional<uint8_t> start, end;  // CRTC 0Ah, 0Bh (none: as the mode set left it)
    std::optional<uint16_t> location;   // CRTC 0Eh, 0Fh
    int row, column;                    // where the cursor is then
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"mode 03h default (0Dh, 0Eh)", {}, {}, {}, 0, 0, LinesFrom(13, 14)},
      {"full block", 0x00, 0x0F, {}, 0, 0, LinesFrom(0, 15)},
      {"upper half", 0x00, 0x07, {}, 0, 0, LinesFrom(0, 7)},
      {"one line", 0x06, 0x06, {}, 0, 0, LinesFrom(6, 6)},
      {"end past the cell's last line", 0x0C, 0x1F, {}, 0, 0, LinesFrom(12, 15)},
      {"start after end: none", 0x0E, 0x0D, {}, 0, 0, {}},
      {"disabled (0Ah bit 5)", 0x2D, 0x0E, {}, 0, 0, {}},
      {"skew bits of 0Bh ignored for the lines", 0x02, 0x63, {}, 0, 0, LinesFrom(2, 3)},
      {"moved to row 5, column 7", {}, {}, 5 * 80 + 7, 5, 7, LinesFrom(13, 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Machine machine;
    // Must precede the register writes, since the mode set loads its own cursor values and would
    // undo them.
    machine.SetVideoMode(0x03);
    if (c.start) pc_test::WriteIndexed(machine, pc::port::CrtcIndex, 0x0A, *c.start);
    if (c.end) pc_test::WriteIndexed(machine, pc::port::CrtcIndex, 0x0B, *c.end);
    if (c.location) {
      // The location is a cell number split into high and low byte: 5 * 80 + 7 = 407 = 0197h is
      // written as 01h and 97h.
      pc_test::WriteIndexed(machine, pc::port::CrtcIndex, 0x0E, uint8_t(*c.location >> 8));
      pc_test::WriteIndexed(machine, pc::port::CrtcIndex, 0x0F, uint8_t(*c.location));
    }
    auto frame = std::make_unique<pc::Frame>();
    machine.ComposeNow(*frame);
    std::vector<uint8_t> dots(TextPictureDots);
    // Frame number 0 falls in the lit half of the cursor's blink; in the dark half every case
    // would find no lines.
    RenderTextScreen(*frame, 0, std::span<uint8_t, TextPictureDots>(dots));
    EXPECT_EQ(CoveredLines(dots, c.row, c.column), c.lines);
    // A moved cursor must also have left the home position, not merely appear at the new one.
    if (c.row != 0 || c.column != 0) EXPECT_EQ(CoveredLines(dots, 0, 0), std::vector<int>{});
  }
}

TEST_F(TextRendererTest, BlinkAttributeHidesTheCharacterEvery32Frames) {
  // In 9Eh bit 7 asks for blinking, which leaves only three bits for the background: 1, not 9.
  Put(0, 0, 0xDB, 0x9E);  // blinking yellow on blue
  int litX = -1, litY = -1;
  // Both loops test litX, so the search ends at the first lit dot.
  for (int y = 0; y < 16 && litX < 0; ++y) {
    for (int x = 0; x < 8 && litX < 0; ++x) {
      if (FontDot(0xDB, x, y)) litX = x, litY = y;
    }
  }
  ASSERT_GE(litX, 0);
  // Shown at 0 and 15, hidden at 16 and 31, shown again at 32. A hidden character leaves its
  // background, 01h, not black.
  for (uint64_t frameNumber : {0, 15, 16, 31, 32}) {
    Render(frameNumber);
    EXPECT_EQ(Dot(0, 0, litX, litY), frameNumber % 32 < 16 ? 0x3E : 0x01) << frameNumber;
  }
}

TEST_F(TextRendererTest, WithBlinkingOffBitSevenIsABrightBackgroundThatStays) {
  frame_->textBlink = false;
  // The background now has four bits: 9 is DAC entry 39h here, and 15 in the next cell is 3Fh.
  Put(0, 0, 'A', 0x9E);  // yellow on bright blue
  Put(0, 1, 'A', 0xF0);  // black on white
  Put(0, 2, 'A', 0x1E);  // yellow on blue
  // Frames 16 and 31 are those where a blinking character would be hidden.
  for (uint64_t frameNumber : {0, 16, 31}) {
    Render(frameNumber);
    for (int y = 0; y < CellHeight; ++y) {
      for (int x = 0; x < CellWidth; ++x) {
        const bool lit = x < 8 && FontDot('A', x, y);
        ASSERT_EQ(Dot(0, 0, x, y), lit ? 0x3E : 0x39) << frameNumber << ": " << x << "," << y;
        ASSERT_EQ(Dot(0, 1, x, y), lit ? 0x00 : 0x3F) << frameNumber << ": " << x << "," << y;
        ASSERT_EQ(Dot(0, 2, x, y), lit ? 0x3E : 0x01) << frameNumber << ": " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace front
