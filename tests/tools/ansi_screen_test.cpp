// The .ANS end screen: what each understood sequence draws, where the text
// ends, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/sample_content.h"
#include "tools/end_screen.h"

namespace {

using tools::Bytes;
using tools::Problem;

// Rows and columns count from 0, while the cursor sequences in the cases count from 1. The
// attribute's low four bits are the foreground, the next three the background, and bit 7 is blink.
struct Cell {
  int row;
  int column;
  uint8_t character;
  uint8_t attribute;
};

// A blank screen with the given cells drawn.
Bytes Screen(std::initializer_list<Cell> cells) {
  Bytes screen = test::BlankEndScreen();
  for (const Cell& cell : cells) {
    test::PutCell(screen, cell.row, cell.column, cell.character, cell.attribute);
  }
  return screen;
}

// Calls the reader alone, without the rules BuildEndScreen adds for the finished screen, so
// drawing cases may use rows 22 to 24.
tools::Result<Bytes> Import(const std::string& text) {
  return tools::ImportAnsScreen(Bytes(text.begin(), text.end()));
}

// The text goes in; `screen` is the whole expected result of 4000 bytes, two for each of the 80 x
// 25 cells.
struct DrawCase {
  std::string name;
  std::string text;
  Bytes screen;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

class AnsDrawing : public testing::TestWithParam<DrawCase> {};

// Compares cell by cell, so that a failure names the row and column instead of printing two
// 4000-byte arrays. It stops at the first difference.
TEST_P(AnsDrawing, GivesTheCells) {
  tools::Result<Bytes> cells = Import(GetParam().text);
  ASSERT_TRUE(cells.ok()) << cells.problem().place << ": " << cells.problem().rule;
  for (int cell = 0; cell < 2000; ++cell) {
    // The character comes first, then its attribute: cell 81, at row 1, column 1, is bytes 162 and
    // 163.
    size_t at = static_cast<size_t>(2 * cell);
    ASSERT_EQ(cells.value()[at], GetParam().screen[at]) << "character at row " << cell / 80 << ", column " << cell % 80;
    ASSERT_EQ(cells.value()[at + 1], GetParam().screen[at + 1]) << "attribute at row " << cell / 80 << ", column " << cell % 80;
  }
}

std::string Repeat(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += text;
  }
  return out;
}

// SGR numbers colours differently from the attribute: red is 1 there and 4 here, yellow 3 and 6,
// blue 4 and 1. In Colours, 1;31 gives 4 + 8 = 0Ch, and 44;33 gives 16h. The 92 keeps the blue
// background, hence 1Ah, and 0;1;7;34;41 swaps blue on red into red on blue before adding the
// bright bit, hence 1Ch. In CrLfAndLf a bare line feed also returns to column 0, and the d after
// the lone carriage return overwrites the c.
INSTANTIATE_TEST_SUITE_P(
    Ans, AnsDrawing,
    testing::Values(
        DrawCase{"PlainTextInLightGrey", "AB", Screen({{0, 0, 'A', 0x07}, {0, 1, 'B', 0x07}})},
        DrawCase{"CodePage437Bytes", "\xdb\xfe\xfa", Screen({{0, 0, 0xDB, 0x07}, {0, 1, 0xFE, 0x07}, {0, 2, 0xFA, 0x07}})},
        DrawCase{"CrLfAndLf", "a\r\nb\nc\rd", Screen({{0, 0, 'a', 7}, {1, 0, 'b', 7}, {2, 0, 'd', 7}})},
        DrawCase{"Colours",
                 "\x1b[1;31mR\x1b[0;44;33mY\x1b[92mG\x1b[0mw\x1b[7mv\x1b[0;1;7;34;41mx",
                 Screen({{0, 0, 'R', 0x0C}, {0, 1, 'Y', 0x16}, {0, 2, 'G', 0x1A}, {0, 3, 'w', 0x07},
                         {0, 4, 'v', 0x70}, {0, 5, 'x', 0x1C}})},
        DrawCase{"EmptySgrResets", "\x1b[36mc\x1b[mw", Screen({{0, 0, 'c', 0x03}, {0, 1, 'w', 0x07}})},
        DrawCase{"CursorPosition", "\x1b[3;5HZ\x1b[HA\x1b[25;80fE\x1b[;3HC",
                 Screen({{2, 4, 'Z', 7}, {0, 0, 'A', 7}, {24, 79, 'E', 7}, {0, 2, 'C', 7}})},
        DrawCase{"CursorMovesStopAtTheEdges", "\x1b[5;5H\x1b[2Aa\x1b[99Ab\x1b[3Bc\x1b[99Dd\x1b[99Ce\x1b[99Bf",
                 Screen({{2, 4, 'a', 7}, {0, 5, 'b', 7}, {3, 6, 'c', 7}, {3, 0, 'd', 7}, {3, 79, 'e', 7}, {24, 0, 'f', 7}})},
        DrawCase{"MovesDefaultToOne", "\x1b[3;3H\x1b[Aa\x1b[Bb\x1b[Cc\x1b[D\x1b[Dd",
                 Screen({{1, 2, 'a', 7}, {2, 3, 'b', 7}, {2, 5, 'c', 7}, {2, 4, 'd', 7}})},
        DrawCase{"SaveAndRestore", "\x1b[4;9H\x1b[sx\x1b[20;1Hy\x1b[uz", Screen({{3, 8, 'z', 7}, {19, 0, 'y', 7}})},
        DrawCase{"WrapsAfterColumn79", std::string(80, '-') + "w",
                 [] {
                   // The 80 dashes fill row 0 exactly, so the w has to land at the start of row 1.
                   Bytes screen = test::BlankEndScreen();
                   for (int column = 0; column < 80; ++column) {
                     test::PutCell(screen, 0, column, '-', 7);
                   }
                   test::PutCell(screen, 1, 0, 'w', 7);
                   return screen;
                 }()},
        DrawCase{"EraseScreenFillsWithTheBackground", "junk\x1b[44m\x1b[2Jh",
                 [] {
                   // Built by hand because the erase repaints each cell: spaces on blue with
                   // foreground Fh, so 1Fh, while text drawn afterwards keeps foreground 7, so
                   // 17h. The h at row 0, column 0 also shows that the erase moves the cursor
                   // home, as it stood at column 4 after "junk".
                   Bytes screen(4000);
                   for (int cell = 0; cell < 2000; ++cell) {
                     screen[static_cast<size_t>(2 * cell)] = ' ';
                     screen[static_cast<size_t>(2 * cell + 1)] = 0x1F;
                   }
                   test::PutCell(screen, 0, 0, 'h', 0x17);
                   return screen;
                 }()},
        DrawCase{"EraseToTheEndAndStartOfScreen", "\x1b[2;1H" + Repeat(160, "#") + "\x1b[3;79H\x1b[J\x1b[2;2H\x1b[1J",
                 [] {
                   // The 160 marks fill rows 1 and 2. Both erases include the cursor's own cell:
                   // from row 2, column 78 to the end, then from the start through row 1, column
                   // 1. That leaves columns 2 to 79 of row 1 and 0 to 77 of row 2.
                   Bytes screen = test::BlankEndScreen();
                   for (int column = 0; column < 80; ++column) {
                     if (column >= 2) test::PutCell(screen, 1, column, '#', 7);
                     if (column < 78) test::PutCell(screen, 2, column, '#', 7);
                   }
                   return screen;
                 }()},
        DrawCase{"EraseInLine", Repeat(3, std::string(80, '#')) + "\x1b[1;4H\x1b[K\x1b[2;4H\x1b[1K\x1b[3;4H\x1b[2K",
                 [] {
                   // Each erase starts with the cursor at column 3 and includes that cell: row 0
                   // keeps columns 0 to 2, row 1 keeps 4 to 79, and row 2 keeps nothing.
                   Bytes screen = test::BlankEndScreen();
                   for (int column = 0; column < 80; ++column) {
                     if (column < 3) test::PutCell(screen, 0, column, '#', 7);
                     if (column > 3) test::PutCell(screen, 1, column, '#', 7);
                   }
                   return screen;
                 }()},
        DrawCase{"TextEndsAt1Ah", "A\x1a" "B\x1b[5m", Screen({{0, 0, 'A', 7}})},
        DrawCase{"LineFeedsPastTheLastRowDrawNothing", "A" + Repeat(30, "\r\n"), Screen({{0, 0, 'A', 7}})}),
    [](const auto& tested) { return tested.param.name; });

TEST(AnsScreen, ASauceRecordIsDropped) {
  // 7 + 121 = 128 bytes, the fixed length of a SAUCE record.
  std::string record = "SAUCE00" + std::string(121, 'x');
  // This byte of a SAUCE record counts its comment lines. Left as 'x' it would announce 120 of
  // them.
  record[104] = 0;
  // The record must be found with the 1Ah before it and also without, when nothing else ends the
  // text. If it were missed, its letters would be drawn after the Q.
  for (const std::string& tail : {"\x1a" + record, record}) {
    tools::Result<Bytes> cells = Import("Q" + tail);
    ASSERT_TRUE(cells.ok()) << cells.problem().rule;
    EXPECT_EQ(cells.value(), Screen({{0, 0, 'Q', 7}}));
  }
}

// `problem` holds the place and the rule; both must match word for word.
struct RefusalCase {
  std::string name;
  std::string text;
  Problem problem;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class AnsRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(AnsRefusals, NameThePlaceAndTheRule) {
  // Goes through BuildEndScreen, because some cases break rules about the finished cells, such as
  // the blink bit or the blank rows, and not rules of the reader.
  tools::Result<Bytes> cells = tools::BuildEndScreen(Bytes(GetParam().text.begin(), GetParam().text.end()),
                                                     tools::ScreenFormat::Ans);
  ASSERT_FALSE(cells.ok());
  EXPECT_EQ(cells.problem(), GetParam().problem);
}

// Places found while reading are byte offsets from 0, those found in the finished cells are a row
// and column. ESC[25;80H takes bytes 0 to 7 and the a byte 8, so the b that wraps is byte 9. In
// DrawsBelowRow24 the 25 line feeds are accepted and only the x at byte 25 is refused. SGR 101 is
// red, 4, plus the bright bit, 8, over foreground 7: C7h.
INSTANTIATE_TEST_SUITE_P(
    Ans, AnsRefusals,
    testing::Values(
        RefusalCase{"DrawsBelowRow24", Repeat(25, "\n") + "x",
                    {"byte 25", "draws on row 25, below the last row 24 of the 80 x 25 screen"}},
        RefusalCase{"WrapsBelowRow24", "\x1b[25;80Hab",
                    {"byte 9", "draws on row 25, below the last row 24 of the 80 x 25 screen"}},
        RefusalCase{"Blink", "ok\x1b[1;5;31mx",
                    {"byte 2", "escape sequence ESC[1;5;31m asks for blink (SGR 5), which the end screen may not use"}},
        RefusalCase{"BrightBackgroundIsTheBlinkBit", "\x1b[3;4H\x1b[101mx",
                    {"row 2, column 3", "attribute C7h has the blink bit (80h) set"}},
        RefusalCase{"UnknownSgr", "\x1b[4m",
                    {"byte 0", "escape sequence ESC[4m: SGR 4 is not supported (0, 1, 7, 30-37, 40-47, 90-97, 100-107)"}},
        RefusalCase{"PrivateMode", "ab\x1b[?7h", {"byte 2", "escape sequence ESC[?7h is not supported"}},
        RefusalCase{"UnknownFinal", "\x1b[2S", {"byte 0", "escape sequence ESC[2S is not supported"}},
        RefusalCase{"UnknownErase", "\x1b[3J", {"byte 0", "escape sequence ESC[3J is not supported"}},
        RefusalCase{"EscapeWithoutBracket", "\x1b" "c", {"byte 0", "escape byte 1Bh is not followed by '['"}},
        RefusalCase{"Unfinished", "x\x1b[1;3", {"byte 1", "escape sequence ESC[1;3 is not finished at the end of the file"}},
        RefusalCase{"BrokenOff", "\x1b[1\n", {"byte 0", "escape sequence ESC[1 is broken off by byte 0Ah"}},
        RefusalCase{"DrawsInTheBlankRows", "\x1b[24;6Hx", {"row 23, column 5", "must be a space with attribute 0Fh"}},
        RefusalCase{"ErasesTheBlankRowsInBlue", "\x1b[44m\x1b[2J", {"row 22, column 0", "must be a space with attribute 0Fh"}}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
