// Art that carries its own font and palette, saved by the team's art
// editor: XBin (plain and in runs, fonts of other heights and of 512
// characters), ArtWorx, iCE Draw and TundraDraw with its 24-bit colours.
// Each must read cell for cell with the font and palette it was saved
// with; a damaged one gives one line that says where and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/art/art_editor.h"
#include "tests/tools/art/expect_cells.h"
#include "tests/tools/sample_content.h"
#include "tools/art/end_screen.h"

namespace {

using tools::Bytes;
using tools::Problem;
using tools::ScreenFormat;

using test::ExpectCells;

// Saves drawings in memory in each format, imports the bytes with ImportEndScreen and compares
// cells, palette, font and notes with what went in. ImportOrFail serves wherever success is
// expected: it records a failure with its place and rule and returns an empty screen, leaving the
// test's own checks to go on from there. The parameterised cases cover whole round trips, while
// the single tests take runs, font sizes, colour reduction and recognition. The last one hands
// damaged files straight to ImportEndScreen, because there a problem is the expected result.
tools::ImportedScreen ImportOrFail(const Bytes& file, std::optional<ScreenFormat> named) {
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, named);
  EXPECT_TRUE(screen.ok()) << screen.problem().place << ": " << screen.problem().rule;
  return screen.ok() ? screen.value() : tools::ImportedScreen{};
}

// An empty palette or font switches that part off in the saved file, so callers pass {} for none.
// The height is taken as given and must match the font's bytes.
test::XBinSaving WithLooks(bool compress, const Bytes& palette, const Bytes& font, int height = 16) {
  test::XBinSaving saving;
  saving.compress = compress;
  saving.palette = !palette.empty();
  saving.paletteBytes = palette;
  saving.font = !font.empty();
  saving.fontBytes = font;
  saving.fontHeight = height;
  return saving;
}

// The drawing and the file are built separately from the same seed, so the drawing says what the
// cells must show. named is the format suggested by the file's name, which may contradict its
// bytes.
struct LooksCase {
  std::string name;
  test::Drawing drawing;
  Bytes file;
  std::optional<ScreenFormat> named;
  Bytes palette;  // as the screen must load them; empty: none
  Bytes font;
  bool ice;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LooksCase; without it a failure would print the parameter's raw bytes.
void PrintTo(const LooksCase& c, std::ostream* out) { *out << c.name; }

class OwnLooks : public testing::TestWithParam<LooksCase> {};

TEST_P(OwnLooks, CellsFontAndPaletteAsSaved) {
  tools::ImportedScreen screen = ImportOrFail(GetParam().file, GetParam().named);
  // A fatal mismatch inside ExpectCells returns from that helper only; palette, font and
  // iceColours are still checked.
  ExpectCells(screen.cells, test::ScreenOf(GetParam().drawing));
  EXPECT_EQ(screen.palette, GetParam().palette);
  EXPECT_EQ(screen.font, GetParam().font);
  EXPECT_EQ(screen.iceColours, GetParam().ice);
}

test::Drawing Art(unsigned seed, int width = 80, int rows = 22) { return test::SampleArt(width, rows, true, seed); }

// Two cases are named Ans but hold XBin and IDF, so they pass only if the bytes outweigh the name.
// The 100 by 30 drawing is larger than the screen and is expected cut to it.
INSTANTIATE_TEST_SUITE_P(
    Team, OwnLooks,
    testing::Values(
        LooksCase{"XBinPlain", Art(40), test::SaveXBin(Art(40), WithLooks(false, test::SamplePalette(1), test::SampleFont(16, 1))),
                  ScreenFormat::XBin, test::SamplePalette(1), test::SampleFont(16, 1), false},
        LooksCase{"XBinInRuns", Art(41), test::SaveXBin(Art(41), WithLooks(true, test::SamplePalette(2), test::SampleFont(16, 2))),
                  ScreenFormat::XBin, test::SamplePalette(2), test::SampleFont(16, 2), false},
        LooksCase{"XBinPaletteOnly", Art(42), test::SaveXBin(Art(42), WithLooks(true, test::SamplePalette(3), {})),
                  ScreenFormat::XBin, test::SamplePalette(3), {}, false},
        LooksCase{"XBinFontOnlyNamedAns", Art(43), test::SaveXBin(Art(43), WithLooks(false, {}, test::SampleFont(16, 4))),
                  ScreenFormat::Ans, {}, test::SampleFont(16, 4), false},
        LooksCase{"Adf", Art(44), test::SaveAdf(Art(44), test::SamplePalette(5), test::SampleFont(16, 5)),
                  ScreenFormat::Adf, test::SamplePalette(5), test::SampleFont(16, 5), true},
        LooksCase{"IdfWithRuns", Art(45), test::SaveIdf(Art(45), test::SampleFont(16, 6), test::SamplePalette(6)),
                  ScreenFormat::Idf, test::SamplePalette(6), test::SampleFont(16, 6), true},
        LooksCase{"IdfNamedAnsAndWide", Art(46, 100, 30),
                  test::SaveIdf(Art(46, 100, 30), test::SampleFont(16, 7), test::SamplePalette(7)), ScreenFormat::Ans,
                  test::SamplePalette(7), test::SampleFont(16, 7), true}),
    [](const auto& tested) { return tested.param.name; });

TEST(OwnLooks, AnIdfRunOfTheRunCellAndLongRunsReadAsDrawn) {
  // In an IDF the cell 01h with attribute 00h announces a run, so the same cell drawn as art has
  // to be stored as a run itself, even when it stands alone. The drawing has it 80 times in row 0,
  // 40 times after another run in row 1, and once in row 2.
  test::Drawing drawing(80, 4);
  for (int column = 0; column < 80; ++column) {
    drawing.Put(0, column, 0x01, 0x00);  // the cell that marks a run, 80 times
    drawing.Put(1, column, column < 40 ? 0xDB : 0x01, column < 40 ? 0x4E : 0x00);
  }
  drawing.Put(2, 5, 0x01, 0x00);  // alone
  tools::ImportedScreen screen =
      ImportOrFail(test::SaveIdf(drawing, test::SampleFont(16), test::SamplePalette()), ScreenFormat::Idf);
  ExpectCells(screen.cells, test::ScreenOf(drawing));
}

// Line y of a 16-line glyph shows line y * h / 16 of the saved one.
TEST(OwnLooks, FontsOfOtherHeightsAreMadeSixteenLinesHigh) {
  for (int height : {1, 8, 14, 16, 19, 32}) {
    SCOPED_TRACE(height);
    Bytes saved = test::SampleFont(height, 9);
    tools::ImportedScreen screen =
        ImportOrFail(test::SaveXBin(Art(47), WithLooks(true, {}, saved, height)), ScreenFormat::XBin);
    // This is 256 glyphs of 16 lines, checked fatally because the loops below index all of it.
    ASSERT_EQ(screen.font.size(), 4096u);
    for (int glyph = 0; glyph < 256; ++glyph) {
      for (int line = 0; line < 16; ++line) {
        ASSERT_EQ(screen.font[static_cast<size_t>(glyph * 16 + line)], saved[static_cast<size_t>(glyph * height + line * height / 16)])
            << "glyph " << glyph << ", line " << line;
      }
    }
    bool noted = std::any_of(screen.notes.begin(), screen.notes.end(), [](const std::string& note) {
      return note.find("lines high") != std::string::npos;
    });
    EXPECT_EQ(noted, height != 16);
  }
}

TEST(OwnLooks, OfAFontOf512CharactersTheFirst256AreLoadedWithANote) {
  Bytes saved = test::SampleFont(16, 3, 512);
  tools::ImportedScreen screen = ImportOrFail(test::SaveXBin(Art(48), WithLooks(false, {}, saved)), ScreenFormat::XBin);
  EXPECT_EQ(screen.font, Bytes(saved.begin(), saved.begin() + 4096));
  ExpectCells(screen.cells, test::ScreenOf(Art(48)));
  EXPECT_TRUE(std::any_of(screen.notes.begin(), screen.notes.end(), [](const std::string& note) {
    return note.find("512 characters") != std::string::npos;
  }));
}

// TundraDraw: the colours of each cell, as the chosen palette shows them,
// in 6 bits a component.
uint32_t Shown(const Bytes& palette, uint8_t index) {
  // Packs three palette bytes of 0..63 into 18 bits: 4, 8, 12 becomes 4 << 12 | 8 << 6 | 12 =
  // 16908.
  return uint32_t{palette[3 * index]} << 12 | uint32_t{palette[3 * index + 1]} << 6 | palette[3 * index + 2];
}
uint32_t SixBits(uint32_t rgb) {
  // Keeps the top six bits of each 8-bit component, so that both sides compare at the palette's
  // precision: 102030h gives 4, 8, 12, and so 16908.
  return ((rgb >> 18) & 0x3F) << 12 | ((rgb >> 10) & 0x3F) << 6 | ((rgb >> 2) & 0x3F);
}

// Gives at most `colours` foregrounds, half as many backgrounds, and black, so an argument of 10
// stays within 10 + 5 + 1 = 16 palette entries. The same arguments give the same art.
std::vector<test::TrueColourCell> TrueColourArt(int colours, unsigned seed) {
  std::vector<test::TrueColourCell> cells(80 * 22);
  for (size_t at = 0; at < cells.size(); ++at) {
    unsigned k = static_cast<unsigned>(at) * 7 + seed;
    if (at % 80 > 70 || (at / 80) % 5 == 4) continue;  // blank ends and a blank row now and then
    // The literal is split after DCh because a and b are hex digits and would join the escape. 01h
    // and 04h are also TundraDraw command bytes, so they must come through as characters.
    cells[at].character = static_cast<uint8_t>("\xDB\xB1\xDC" "ab#\x01\x04"[k % 8]);
    cells[at].foreground = 0x102030u * (1 + k % static_cast<unsigned>(colours)) & 0xFFFFFF;
    cells[at].background = (k / 3) % 4 == 0 ? 0x000000 : 0x0C0480u * (1 + (k / 5) % static_cast<unsigned>(colours / 2)) & 0xFFFFFF;
  }
  return cells;
}

TEST(OwnLooks, TundraDrawInSixteenColoursOrFewerShowsEveryCellInItsOwnColours) {
  std::vector<test::TrueColourCell> cells = TrueColourArt(10, 3);
  tools::ImportedScreen screen = ImportOrFail(test::SaveTnd(cells), ScreenFormat::Tnd);
  ASSERT_EQ(screen.palette.size(), 48u);
  EXPECT_TRUE(screen.font.empty());
  for (int row = 0; row < 22; ++row) {
    for (int column = 0; column < 80; ++column) {
      const test::TrueColourCell& cell = cells[static_cast<size_t>(row * 80 + column)];
      uint8_t character = screen.cells[static_cast<size_t>(2 * (row * 80 + column))];
      uint8_t attribute = screen.cells[static_cast<size_t>(2 * (row * 80 + column) + 1)];
      ASSERT_EQ(character, cell.character) << row << ", " << column;
      uint8_t background = static_cast<uint8_t>(attribute >> 4);
      ASSERT_EQ(Shown(screen.palette, background), SixBits(cell.background)) << row << ", " << column;
      // A space shows no foreground, so whatever entry its attribute names is accepted.
      if (cell.character != 0x20) {
        ASSERT_EQ(Shown(screen.palette, attribute & 0x0F), SixBits(cell.foreground)) << row << ", " << column;
      }
    }
  }
  // Entry 0 is the background used most: the blank rows' black.
  EXPECT_EQ(Shown(screen.palette, 0), 0u);
}

TEST(OwnLooks, TundraDrawInMoreColoursTakesTheMostUsedAndTheNearestForTheRest) {
  std::vector<test::TrueColourCell> cells(80 * 22);
  // 40 greys: 0..39 in 6 bits, each used by more cells the darker.
  size_t at = 0;
  // Grey g gets 45 - g cells, from 45 for black down to 6 for grey 39, which makes 1020 of the
  // 1760. No two greys are drawn equally often, so their ranking has no ties; the other 740 cells
  // keep their defaults.
  for (int grey = 0; grey < 40 && at < cells.size(); ++grey) {
    for (int n = 0; n < 45 - grey && at < cells.size(); ++n, ++at) {
      cells[at].character = 0xDB;
      // The shift makes an 8-bit level that reduces back exactly: grey 15 is stored as 60, and 60
      // >> 2 is 15.
      uint32_t level = static_cast<uint32_t>(grey) << 2;  // grey in 6 bits
      cells[at].foreground = level << 16 | level << 8 | level;
    }
  }
  Bytes first = ImportOrFail(test::SaveTnd(cells), ScreenFormat::Tnd).palette;
  tools::ImportedScreen screen = ImportOrFail(test::SaveTnd(cells), ScreenFormat::Tnd);
  EXPECT_EQ(screen.palette, first) << "the same art gets the same palette";
  // Black (the background) first, then the 15 most used greys: 0 is black
  // already, so greys 1..15.
  for (int entry = 0; entry < 16; ++entry) {
    uint32_t level = static_cast<uint32_t>(entry);
    EXPECT_EQ(Shown(screen.palette, static_cast<uint8_t>(entry)), level << 12 | level << 6 | level) << entry;
  }
  // Every other grey takes the nearest: the lightest, 15.
  uint8_t last = screen.cells[2 * (at - 1) + 1] & 0x0F;
  EXPECT_EQ(Shown(screen.palette, last), uint32_t{15} << 12 | uint32_t{15} << 6 | 15);
}

TEST(OwnLooks, FormatsAreKnownByTheirFirstBytesOrSauceWhateverTheirNames) {
  Bytes tnd = test::SaveTnd(TrueColourArt(6, 1));
  Bytes idf = test::SaveIdf(Art(49), test::SampleFont(16), test::SamplePalette());
  test::SauceFields tundra;
  tundra.fileType = 8;
  struct Case {
    Bytes file;
    std::optional<ScreenFormat> named;
    std::string note;
  };
  // In the third case the first bytes would identify the file as well, but the expected note
  // credits the SAUCE record, which fixes their precedence. The IDF has no name to contradict, so
  // no note is looked for.
  for (const Case& c : {Case{tnd, ScreenFormat::Ans, "read as TundraDraw, as its first bytes say, not as its name says"},
                        Case{idf, std::nullopt, ""},
                        Case{test::WithSauce(tnd, tundra), ScreenFormat::Bin,
                             "read as TundraDraw, as its SAUCE record says, not as its name says"}}) {
    tools::ImportedScreen screen = ImportOrFail(c.file, c.named);
    EXPECT_EQ(screen.palette.size(), 48u);
    if (!c.note.empty()) {
      EXPECT_NE(std::find(screen.notes.begin(), screen.notes.end(), c.note), screen.notes.end()) << c.note;
    }
  }
}

TEST(OwnLooks, ADamagedFileGivesOneLineThatSaysWhereAndWhy) {
  Bytes xbin = test::SaveXBin(Art(50), WithLooks(false, test::SamplePalette(), test::SampleFont(16)));
  Bytes xbinZeroHeight = xbin;
  xbinZeroHeight[9] = 0;
  Bytes badPalette = xbin;
  // Byte 7 of the palette is component 1 of colour 2, since 7 = 2 * 3 + 1; after the 11-byte
  // header that is byte 18. 64 is the first value beyond 6 bits.
  badPalette[11 + 7] = 64;
  Bytes adf = test::SaveAdf(Art(51), test::SamplePalette(), test::SampleFont(16));
  Bytes adfVersion = adf;
  adfVersion[0] = 2;
  Bytes idf = test::SaveIdf(Art(52), test::SampleFont(16), test::SamplePalette());
  Bytes idfColumns = idf;
  idfColumns[4] = 90;  // first column 90, last 79
  Bytes tnd = test::SaveTnd(TrueColourArt(6, 2));
  struct Case {
    std::string name;
    Bytes file;
    ScreenFormat named;
    Problem problem;
  };
  // A cut XBin, ADF or IDF is placed at its end: 11 + 48 + 1000 = 1059 lies inside the XBin's
  // font. The TND cut at 12 names byte 9 instead, where the colour change begins. The IDF's least
  // size is 12 + 4096 + 48 = 4156.
  for (const Case& c :
       {Case{"XBinCutInItsFont", Bytes(xbin.begin(), xbin.begin() + 11 + 48 + 1000), ScreenFormat::XBin,
             {"byte 1059", "the XBin ends within its font: the file is cut short; save it again from the art editor"}},
        Case{"XBinFontOfNoLines", xbinZeroHeight, ScreenFormat::XBin,
             {"byte 9", "the XBin's header gives its font 0 lines a glyph, where a font has 1..32: the header is "
                        "damaged"}},
        Case{"XBinPaletteOf7Bits", badPalette, ScreenFormat::XBin,
             {"byte 18", "the XBin palette's colour 2 has a component of 64, where the palette holds 0..63 (6 bits): "
                         "the file is damaged or not XBin"}},
        Case{"AdfCutInItsFont", Bytes(adf.begin(), adf.begin() + 2000), ScreenFormat::Adf,
             {"byte 2000", "the ADF ends within its font: the file is cut short; save it again from the art editor"}},
        Case{"AdfOfAnotherVersion", adfVersion, ScreenFormat::Adf,
             {"byte 0", "the ADF's version byte is 2, where ArtWorx writes 1: this is not ArtWorx art, or it is "
                        "damaged"}},
        Case{"IdfLastColumnBeforeItsFirst", idfColumns, ScreenFormat::Idf,
             {"byte 4", "the IDF's header gives columns 90..79, the last before the first: the header is damaged"}},
        Case{"IdfWithoutItsFont", Bytes(idf.begin(), idf.begin() + 100), ScreenFormat::Idf,
             {"byte 100", "the IDF is 100 bytes, less than its header, font and palette (4156): the file is cut "
                          "short; save it again from the art editor"}},
        Case{"TndCutInAColour", Bytes(tnd.begin(), tnd.begin() + 12), ScreenFormat::Tnd,
             {"byte 9", "the TND ends within a colour change (byte 12): the file is cut short; save it again from "
                        "the art editor"}}}) {
    SCOPED_TRACE(c.name);
    tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(c.file, c.named);
    ASSERT_FALSE(screen.ok());
    // The expected problem holds the full place and rule, so a change of wording in the importer
    // has to be made here too.
    EXPECT_EQ(screen.problem(), c.problem);
  }
}

}  // namespace
