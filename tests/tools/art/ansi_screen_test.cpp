// The ANSI reader's rules, cell by cell: what each byte and understood
// sequence draws (characters and attributes), where the text ends, what is
// skipped and counted, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/art/art_editor.h"
#include "tests/tools/art/expect_cells.h"
#include "tests/tools/sample_content.h"
#include "tools/art/ansi_screen.h"
#include "tools/art/end_screen.h"

namespace {

using tools::Bytes;
using tools::Problem;

struct Cell {
  int row;
  int column;
  uint8_t character;
  uint8_t attribute;
};

// A blank screen with the given cells drawn.
Bytes Screen(std::initializer_list<Cell> cells) {
  // Cells are drawn in the order given, so a later one replaces an earlier one at the same place.
  Bytes screen = test::BlankEndScreen();
  for (const Cell& cell : cells) {
    test::PutCell(screen, cell.row, cell.column, cell.character, cell.attribute);
  }
  return screen;
}

// Runs the whole import with default options. Unlike the reader alone, it returns notes beside the
// cells and blanks rows 22 to 24, so expected screens leave those rows empty.
tools::Result<tools::ImportedScreen> Import(const std::string& text) {
  return tools::ImportEndScreen(Bytes(text.begin(), text.end()), tools::ScreenFormat::Ans);
}

std::string Repeat(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += text;
  }
  return out;
}

using test::ExpectCells;

// `text` is the art without a SAUCE record; `screen` is the full expected result, including the
// cells that must stay blank.
struct DrawCase {
  std::string name;
  std::string text;
  Bytes screen;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

class AnsDrawing : public testing::TestWithParam<DrawCase> {};

TEST_P(AnsDrawing, GivesTheCells) {
  tools::Result<tools::ImportedScreen> screen = Import(GetParam().text);
  // value() may only be used on a success, so a refusal ends the test here and prints its place
  // and rule.
  ASSERT_TRUE(screen.ok()) << screen.problem().place << ": " << screen.problem().rule;
  ExpectCells(screen.value().cells, GetParam().screen);
}

// Fills each named row from its given column through column 79 in attribute 07h; {0, 0} is the
// whole of row 0.
Bytes RowsOf(uint8_t character, std::initializer_list<std::pair<int, int>> rowsAndFrom) {
  Bytes screen = test::BlankEndScreen();
  for (auto [row, from] : rowsAndFrom) {
    for (int column = from; column < 80; ++column) {
      test::PutCell(screen, row, column, character, 7);
    }
  }
  return screen;
}

// In TabToTheNextMultipleOfEight the last three tabs start at column 69, reach 72 and then stop at
// 79, the right edge. In BlinkIsBitSeven, 5;33;41 is 80h + 40h + 6 = C6h; adding 1;7 swaps yellow
// and red and brightens the foreground, so ECh. A 0 in a cursor position counts as 1, so ESC[0;0H
// puts the O over the A. Moving down may leave the screen: in DownIsNotStoppedByTheScreen the x
// falls on row 30 and is dropped without a refusal, and the y is still drawn.
INSTANTIATE_TEST_SUITE_P(
    Ans, AnsDrawing,
    testing::Values(
        DrawCase{"PlainTextInLightGrey", "AB", Screen({{0, 0, 'A', 0x07}, {0, 1, 'B', 0x07}})},
        DrawCase{"CodePage437Bytes", "\xdb\xfe\xfa\x03\x7f",
                 Screen({{0, 0, 0xDB, 7}, {0, 1, 0xFE, 7}, {0, 2, 0xFA, 7}, {0, 3, 0x03, 7}, {0, 4, 0x7F, 7}})},
        DrawCase{"CrLfAndLf", "a\r\nb\nc\rd", Screen({{0, 0, 'a', 7}, {1, 0, 'b', 7}, {2, 0, 'd', 7}})},
        DrawCase{"TabToTheNextMultipleOfEight", "a\tb\t\tc\x1b[1;70H\t\t\tz",
                 Screen({{0, 0, 'a', 7}, {0, 8, 'b', 7}, {0, 24, 'c', 7}, {0, 79, 'z', 7}})},
        DrawCase{"Colours", "\x1b[1;31mR\x1b[0;44;33mY\x1b[92mG\x1b[0mw\x1b[7mv\x1b[0;1;7;34;41mx",
                 Screen({{0, 0, 'R', 0x0C}, {0, 1, 'Y', 0x16}, {0, 2, 'G', 0x1A}, {0, 3, 'w', 0x07},
                         {0, 4, 'v', 0x70}, {0, 5, 'x', 0x1C}})},
        DrawCase{"IntensityOff", "\x1b[1;36ma\x1b[22mb\x1b[1mc\x1b[2md",
                 Screen({{0, 0, 'a', 0x0B}, {0, 1, 'b', 0x03}, {0, 2, 'c', 0x0B}, {0, 3, 'd', 0x03}})},
        DrawCase{"BlinkIsBitSeven", "\x1b[5;33;41ma\x1b[25mb\x1b[5;1;7mc",
                 Screen({{0, 0, 'a', 0xC6}, {0, 1, 'b', 0x46}, {0, 2, 'c', 0xEC}})},
        DrawCase{"BrightBackgroundsAreBitSevenToo", "\x1b[104;93ma\x1b[49mb\x1b[107;39mc",
                 Screen({{0, 0, 'a', 0x9E}, {0, 1, 'b', 0x0E}, {0, 2, 'c', 0xF7}})},
        DrawCase{"ReverseOffAndDefaults", "\x1b[7;32;44ma\x1b[27mb\x1b[39mc\x1b[49md",
                 Screen({{0, 0, 'a', 0x21}, {0, 1, 'b', 0x12}, {0, 2, 'c', 0x17}, {0, 3, 'd', 0x07}})},
        DrawCase{"EmptySgrResets", "\x1b[36mc\x1b[mw", Screen({{0, 0, 'c', 0x03}, {0, 1, 'w', 0x07}})},
        DrawCase{"CursorPosition", "\x1b[3;5HZ\x1b[HA\x1b[22;80fE\x1b[;3HC\x1b[0;0HO",
                 Screen({{2, 4, 'Z', 7}, {0, 0, 'O', 7}, {21, 79, 'E', 7}, {0, 2, 'C', 7}})},
        DrawCase{"CursorMovesStopAtTheTopAndTheSides", "\x1b[5;5H\x1b[2Aa\x1b[99Ab\x1b[3Bc\x1b[99Dd\x1b[99Ce",
                 Screen({{2, 4, 'a', 7}, {0, 5, 'b', 7}, {3, 6, 'c', 7}, {3, 0, 'd', 7}, {3, 79, 'e', 7}})},
        DrawCase{"DownIsNotStoppedByTheScreen", "\x1b[30Bx\x1b[Hy", Screen({{0, 0, 'y', 7}})},
        DrawCase{"MovesDefaultToOne", "\x1b[3;3H\x1b[Aa\x1b[Bb\x1b[Cc\x1b[D\x1b[Dd\x1b[0Ce",
                 Screen({{1, 2, 'a', 7}, {2, 3, 'b', 7}, {2, 5, 'c', 7}, {2, 4, 'd', 7}, {2, 6, 'e', 7}})},
        DrawCase{"NextAndPreviousLineAndColumn", "ab\x1b[2Ec\x1b[Fd\x1b[9Ge\x1b[Gf\x1b[200Gg",
                 Screen({{0, 0, 'a', 7}, {0, 1, 'b', 7}, {2, 0, 'c', 7}, {1, 8, 'e', 7}, {1, 0, 'f', 7},
                         {1, 79, 'g', 7}})},
        DrawCase{"SaveAndRestore", "\x1b[4;9H\x1b[sx\x1b[20;1Hy\x1b[uz", Screen({{3, 8, 'z', 7}, {19, 0, 'y', 7}})},
        DrawCase{"ParametersStopAt9999", "\x1b[123456789Cx", Screen({{0, 79, 'x', 7}})},
        DrawCase{"WrapsAfterColumn79AtOnce", std::string(80, '-') + "w\r\nv",
                 [] {
                   // The w has already wrapped to row 1 when the line break comes, so the v
                   // belongs on row 2.
                   Bytes screen = RowsOf('-', {{0, 0}});
                   test::PutCell(screen, 1, 0, 'w', 7);
                   test::PutCell(screen, 2, 0, 'v', 7);
                   return screen;
                 }()},
        DrawCase{"AFullRowThenALineBreakEndsOnce", std::string(80, '-') + "\r\nv",
                 [] {
                   // The full row and the line break after it count as one row's end. If both
                   // moved the cursor down, the v would be on row 2 and art with full 80-column
                   // lines would come out double-spaced.
                   Bytes screen = RowsOf('-', {{0, 0}});
                   test::PutCell(screen, 1, 0, 'v', 7);
                   return screen;
                 }()},
        DrawCase{"NulIsABlank", "ab\r\ncd" + std::string(1, '\0') + "e",
                 Screen({{0, 0, 'a', 7}, {0, 1, 'b', 7}, {1, 0, 'c', 7}, {1, 1, 'd', 7}, {1, 2, ' ', 7},
                         {1, 3, 'e', 7}})},
        DrawCase{"EraseScreenFillsWithTheBackgroundAndGoesHome", "junk\x1b[44m\x1b[2Jh",
                 [] {
                   Bytes screen(4000);
                   for (int cell = 0; cell < 2000; ++cell) {
                     screen[static_cast<size_t>(2 * cell)] = ' ';
                     // 22 * 80 = 1760 is the first cell of row 22. From there on the import puts
                     // back spaces in 0Fh, even though the erase painted the whole screen blue.
                     screen[static_cast<size_t>(2 * cell + 1)] = cell < 22 * 80 ? 0x1F : 0x0F;
                   }
                   test::PutCell(screen, 0, 0, 'h', 0x17);
                   return screen;
                 }()},
        DrawCase{"EraseToTheEndAndStartOfScreen", "\x1b[2;1H" + Repeat(160, "#") + "\x1b[3;79H\x1b[J\x1b[2;2H\x1b[1J",
                 [] {
                   // The cursor's cell is erased in both directions: ESC[J starts at row 2, column
                   // 78, and ESC[1J ends at row 1, column 1.
                   Bytes screen = test::BlankEndScreen();
                   for (int column = 0; column < 80; ++column) {
                     if (column >= 2) test::PutCell(screen, 1, column, '#', 7);
                     if (column < 78) test::PutCell(screen, 2, column, '#', 7);
                   }
                   return screen;
                 }()},
        DrawCase{"EraseInLine", Repeat(3, std::string(80, '#')) + "\x1b[1;4H\x1b[K\x1b[2;4H\x1b[1K\x1b[3;4H\x1b[2K",
                 [] {
                   // With the cursor at column 3 each time, ESC[K leaves columns 0 to 2 of row 0,
                   // ESC[1K leaves 4 to 79 of row 1, and ESC[2K clears row 2.
                   Bytes screen = test::BlankEndScreen();
                   for (int column = 0; column < 80; ++column) {
                     if (column < 3) test::PutCell(screen, 0, column, '#', 7);
                     if (column > 3) test::PutCell(screen, 1, column, '#', 7);
                   }
                   return screen;
                 }()},
        DrawCase{"TextEndsAt1Ah", "A\x1a" "B\x1b[5m", Screen({{0, 0, 'A', 7}})},
        DrawCase{"LineFeedsPastTheLastRowDrawNothing", "A" + Repeat(30, "\r\n"), Screen({{0, 0, 'A', 7}})},
        DrawCase{"RowsTwentyTwoToTwentyFourAreCleared", "\x1b[44m\x1b[22;1Ha\x1b[23;1Hb\x1b[25;80Hc",
                 Screen({{21, 0, 'a', 0x17}})}),
    [](const auto& tested) { return tested.param.name; });

TEST(AnsScreen, SauceWidthSetsTheWrapAndTheRightEdge) {
  test::SauceFields forty;
  // The width in columns, in place of the 80 that the other cases wrap at.
  forty.tInfo1 = 40;
  // Of the 41 x's, 40 fill row 0 and the last wraps to row 1. The move of 99 stops at column 39,
  // where the y goes. Column 200 of row 1 is also held to 39, so the z replaces the last x of row
  // 0.
  std::string text = std::string(41, 'x') + "\x1b[99C" + "y" + "\x1b[1;200H" + "z";
  Bytes file = test::WithSauce(Bytes(text.begin(), text.end()), forty);
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, tools::ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  Bytes expected = test::BlankEndScreen();
  for (int column = 0; column < 40; ++column) test::PutCell(expected, 0, column, 'x', 7);
  test::PutCell(expected, 1, 0, 'x', 7);
  test::PutCell(expected, 1, 39, 'y', 7);  // the cursor stops at column 39, then wraps
  test::PutCell(expected, 0, 39, 'z', 7);
  ExpectCells(screen.value().cells, expected);
}

// `note` is the one note expected. `screen` shows that the text around the skipped sequences is
// still drawn.
struct SkipCase {
  std::string name;
  std::string text;
  Bytes screen;
  std::string note;
};

void PrintTo(const SkipCase& c, std::ostream* out) { *out << c.name; }

class AnsSkipped : public testing::TestWithParam<SkipCase> {};

TEST_P(AnsSkipped, AreSkippedAndCountedInOneNote) {
  tools::Result<tools::ImportedScreen> screen = Import(GetParam().text);
  ASSERT_TRUE(screen.ok()) << screen.problem().place << ": " << screen.problem().rule;
  ExpectCells(screen.value().cells, GetParam().screen);
  // Compares the whole list, so a second note or a missing one fails too.
  EXPECT_EQ(screen.value().notes, std::vector<std::string>{GetParam().note});
}

// The wording shared by the expected notes, between the count and the names.
const std::string Skipped = " that an end screen has no use for: ";

// The count includes repeats, while the names are distinct, sorted as text and limited to eight:
// ManyKindsAreNamedUpToEight has ten sequences of nine kinds, so eight names and "...". Sorting as
// text puts SGR 38 before SGR 4. An extended colour takes its own parameters with it: in
// 38;5;196;1 the 5 and 196 go, and the 1 still brightens the red to 0Ch. A control byte that cuts
// a sequence short still acts, so the x after ESC[1;3 and a line break lands on row 1.
INSTANTIATE_TEST_SUITE_P(
    Ans, AnsSkipped,
    testing::Values(
        SkipCase{"PrivateModesAtStartAndEnd", "\x1b[?7h\x1b[?33h\x1b[?25lAB\x1b[?33l\x1b[?25h\x1b[7h",
                 Screen({{0, 0, 'A', 7}, {0, 1, 'B', 7}}),
                 "skipped 6 sequences" + Skipped + "ESC[7h, ESC[?25h, ESC[?25l, ESC[?33h, ESC[?33l, ESC[?7h"},
        SkipCase{"OtherFinalsAndModes", "\x1b[=7h\x1b[2La\x1b[3Jb\x1b[1;2;3r\x1b[>c",
                 Screen({{0, 0, 'a', 7}, {0, 1, 'b', 7}}),
                 "skipped 5 sequences" + Skipped + "ESC[1;2;3r, ESC[2L, ESC[3J, ESC[=7h, ESC[>c"},
        SkipCase{"SgrCodesOutsideTheTextMode", "\x1b[4;31ma\x1b[38;5;196;1mb\x1b[48;2;1;2;3;44mc\x1b[9m",
                 Screen({{0, 0, 'a', 0x04}, {0, 1, 'b', 0x0C}, {0, 2, 'c', 0x1C}}),
                 "skipped 4 sequences" + Skipped + "SGR 38, SGR 4, SGR 48, SGR 9"},
        SkipCase{"EscapesOtherThanCsi", "\x1b(Ba\x1b" "7b\x1b" "c\x1b\r\nd",
                 Screen({{0, 0, 'a', 7}, {0, 1, 'b', 7}, {1, 0, 'd', 7}}),
                 "skipped 4 sequences" + Skipped + "ESC alone, ESC(B, ESC7, ESCc"},
        SkipCase{"CutShortByAControlByte", "\x1b[1;3\r\nx", Screen({{1, 0, 'x', 7}}),
                 "skipped 1 sequence" + Skipped + "ESC[1;3 cut short"},
        SkipCase{"CutShortByTheEnd", "hi\x1b[0;1", Screen({{0, 0, 'h', 7}, {0, 1, 'i', 7}}),
                 "skipped 1 sequence" + Skipped + "ESC[0;1 cut short"},
        SkipCase{"ManyKindsAreNamedUpToEight",
                 "\x1b[1S\x1b[2S\x1b[3S\x1b[4S\x1b[5S\x1b[6S\x1b[7S\x1b[8S\x1b[9S\x1b[9S", Screen({}),
                 "skipped 10 sequences" + Skipped +
                     "ESC[1S, ESC[2S, ESC[3S, ESC[4S, ESC[5S, ESC[6S, ESC[7S, ESC[8S, ..."}),
    [](const auto& tested) { return tested.param.name; });

// The same seven bytes are imported twice, and only the option differs. With iCE colours, bit 7 of
// the attribute means a bright background instead of blink, so there is nothing to warn about.
TEST(AnsScreen, BrightBackgroundsWithoutIceGetANote) {
  tools::Result<tools::ImportedScreen> screen = Import("\x1b[101mX");
  ASSERT_TRUE(screen.ok());
  EXPECT_EQ(screen.value().notes,
            std::vector<std::string>{"bright backgrounds (SGR 100..107) blink unless the art has iCE colours (--ice)"});
  tools::EndScreenOptions ice;
  ice.iceColours = true;
  // Import() takes no options, so this calls ImportEndScreen itself.
  tools::Result<tools::ImportedScreen> asked =
      tools::ImportEndScreen(Bytes{0x1B, '[', '1', '0', '1', 'm', 'X'}, tools::ScreenFormat::Ans, ice);
  ASSERT_TRUE(asked.ok());
  EXPECT_EQ(asked.value().notes, std::vector<std::string>{}) << "with iCE colours they are what was meant";
}

// `problem` is the exact place and rule expected, as one pair.
struct RefusalCase {
  std::string name;
  std::string text;
  Problem problem;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class AnsRefusals : public testing::TestWithParam<RefusalCase> {};

// Nothing may be imported from a refused file, and the message has to lead its reader to the spot
// in the art and in the bytes.
TEST_P(AnsRefusals, NameTheRowColumnAndByte) {
  tools::Result<tools::ImportedScreen> screen = Import(GetParam().text);
  ASSERT_FALSE(screen.ok());
  EXPECT_EQ(screen.problem(), GetParam().problem);
}

// The first case passes a length of 16, or the string would end at its first NUL. Its 1Ah at byte
// 6 ends the text, yet the NUL at byte 8 is still looked for and refused. In TenThousandParameters
// "ok" and the line break take bytes 0 to 3, so the sequence starts at byte 4, on row 1. The place
// named is where the sequence starts, not where the limit is passed. 64 times "0;" and a final 1
// make 65 parameters, one too many.
INSTANTIATE_TEST_SUITE_P(
    Ans, AnsRefusals,
    testing::Values(
        RefusalCase{"NulAfterTheEndOfFileByte", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16),
                    {"byte 8", "byte 00h after the end-of-file byte 1Ah: text art has no NUL bytes, so this is "
                               "not ANSI or ASCII art but binary data; a .BIN end screen must be named .bin"}},
        RefusalCase{"TenThousandParameters", "ok\r\n\x1b[" + Repeat(10000, "1;") + "m",
                    {"row 1, column 0 (byte 4)", "an escape sequence with more than 64 parameters: no art editor "
                                                 "writes one, the file is damaged or is not text art"}},
        RefusalCase{"SixtyFiveParameters", "\x1b[" + Repeat(64, "0;") + "1m",
                    {"row 0, column 0 (byte 0)", "an escape sequence with more than 64 parameters: no art editor "
                                                 "writes one, the file is damaged or is not text art"}}),
    [](const auto& tested) { return tested.param.name; });

// The accepting side of the limit that SixtyFiveParameters goes past.
TEST(AnsScreen, SixtyFourParametersAreRead) {
  // 63 zeros and a final 1 make 64. The x comes out in 0Fh, bright on the default 07h, only if the
  // last parameter is applied too; a reader that dropped it would give 07h.
  tools::Result<tools::ImportedScreen> screen = Import("\x1b[" + Repeat(63, "0;") + "1mx");
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  EXPECT_EQ(screen.value().cells, Screen({{0, 0, 'x', 0x0F}}));
}

}  // namespace
