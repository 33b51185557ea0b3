/*
 * Pins the exact bytes that show a text screen on a terminal. The input is a run of character and
 * attribute pairs, 80 to a row; FormatTerminalScreen turns them into UTF-8 or ASCII text with
 * colour sequences, after an optional move up. Most tests run the small TinyScreen through it and
 * compare whole strings while changing one argument, such as the blink mode or the style. The
 * steps beneath it are also checked alone, and the palette mapping and the terminal's style are
 * worked out beforehand and handed in.
 */
#include "app/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/code_page_437.h"
#include "pc/bios/palettes.h"

namespace app {
namespace {

std::string Utf8Of(uint8_t cp437) {
  std::string out;
  // AppendUtf8 adds to the string it is given, so each conversion starts from a fresh one.
  AppendUtf8(host::Cp437ToUnicode[cp437], out);
  return out;
}

TEST(TerminalScreen, Cp437CharactersBecomeUtf8) {
  const std::pair<uint8_t, std::string> cases[] = {
      {0x41, "A"},
      {0x20, " "},
      {0xDB, "\xE2\x96\x88"},  // full block
      {0xDC, "\xE2\x96\x84"},  // lower half block
      {0xDF, "\xE2\x96\x80"},  // upper half block
      {0xFA, "\xC2\xB7"},      // middle dot
      {0xFE, "\xE2\x96\xA0"},  // small square
      {0x92, "\xC3\x86"},      // capital AE
      {0xEE, "\xCE\xB5"},      // epsilon
      {0xEF, "\xE2\x88\xA9"},  // intersection
  };
  for (const auto& [code, utf8] : cases) EXPECT_EQ(Utf8Of(code), utf8) << std::hex << int(code);
}

TEST(TerminalScreen, Utf8EncodesEveryLength) {
  // The values sit on the edges where the length changes: 7Fh is the last with one byte, 80h and
  // 7FFh the first and last with two, 800h the first with three; the final one needs four.
  const std::pair<char32_t, std::string> cases[] = {
      {U'\x7F', "\x7F"}, {U'\x80', "\xC2\x80"}, {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"}, {U'\uFFFD', "\xEF\xBF\xBD"}, {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const auto& [codePoint, utf8] : cases) {
    std::string out;
    AppendUtf8(codePoint, out);
    EXPECT_EQ(out, utf8) << std::hex << uint32_t(codePoint);
  }
}

TEST(TerminalScreen, AttributesBecomeSgrColours) {
  // The low four bits are the foreground, bits 4 to 6 the background and bit 7 blinking. The
  // adapter and the terminal number red and blue the other way round, so colour 1 becomes 34 and
  // colour 4 becomes 31; bright colours count from 90. 9Fh is white (97) on blue (44) with
  // blinking (5). The leading 0 clears whatever was set before.
  const std::pair<uint8_t, std::string> cases[] = {
      {0x0F, "0;97;40"}, {0x07, "0;37;40"}, {0x08, "0;90;40"}, {0x78, "0;90;47"},
      {0x04, "0;31;40"}, {0x0C, "0;91;40"}, {0x0E, "0;93;40"}, {0x01, "0;34;40"},
      {0x09, "0;94;40"}, {0x0B, "0;96;40"}, {0x06, "0;33;40"}, {0x02, "0;32;40"},
      {0x05, "0;35;40"}, {0x30, "0;30;46"}, {0x9F, "0;97;44;5"}};
  for (const auto& [attribute, sgr] : cases) {
    EXPECT_EQ(SgrForAttribute(attribute), sgr) << std::hex << int(attribute);
  }
}

// Two rows: "A" in white then blanks; a red block and a middle dot on blue,
// then grey blanks.
std::vector<uint8_t> TinyScreen() {
  std::vector<uint8_t> cells(2 * 80 * 2);
  for (int cell = 0; cell < 160; ++cell) {
    cells[cell * 2] = 0x20;
    cells[cell * 2 + 1] = cell < 80 ? 0x0F : 0x07;
  }
  cells[0] = 'A';
  cells[80 * 2] = 0xDB;
  // 1Ch is bright red (0Ch) on blue (1).
  cells[80 * 2 + 1] = 0x1C;
  cells[81 * 2] = 0xFA;
  cells[81 * 2 + 1] = 0x1C;
  return cells;
}

TEST(TerminalScreen, WritesEachRowInColourThenResets) {
  // A colour sequence is written only where the attribute changes, so the 80 white cells need one
  // and the block and dot share another. The reset comes before the line break, so that no
  // background colour runs on into the rest of the line.
  const std::string expected = std::string("\x1b[0;97;40mA") + std::string(79, ' ') +
                               "\x1b[0m\r\n" + "\x1b[0;91;44m\xE2\x96\x88\xC2\xB7" +
                               "\x1b[0;37;40m" + std::string(78, ' ') + "\x1b[0m\r\n";
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 0), expected);
  // 22 is the number of rows to move up before drawing; with 0, as above, the sequence is left
  // out.
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 22), "\x1b[22A" + expected);
}

TEST(TerminalScreen, BitSevenBlinksOrWithIceColoursBrightensTheBackground) {
  // With blinking off, bit 7 belongs to the background: 9Fh has background 9, bright blue, written
  // as 104, and no 5 follows. 1Eh has bit 7 clear and comes out the same in either mode.
  const std::pair<uint8_t, std::string> cases[] = {
      {0x9F, "0;97;104"}, {0xC7, "0;37;101"}, {0xF0, "0;30;107"}, {0x80, "0;30;100"}, {0x1E, "0;93;44"}};
  for (const auto& [attribute, sgr] : cases) {
    EXPECT_EQ(SgrForAttribute(attribute, false), sgr) << std::hex << int(attribute);
  }
  std::vector<uint8_t> cells = TinyScreen();
  // Only the first cell changes, so a second colour sequence has to follow the A. With blinking
  // on, the same byte means background 4 (41) plus 5.
  cells[1] = 0xCF;  // white on bright red
  EXPECT_EQ(FormatTerminalScreen(cells, 1, 0, false),
            std::string("\x1b[0;97;101mA\x1b[0;97;40m") + std::string(79, ' ') + "\x1b[0m\r\n");
  EXPECT_EQ(FormatTerminalScreen(cells, 1, 0, true),
            std::string("\x1b[0;97;41;5mA\x1b[0;97;40m") + std::string(79, ' ') + "\x1b[0m\r\n");
}

// A loaded palette: the text colours on DAC entries 0..15 (as the end
// screen's own palette sets them), each holding a colour near a standard one.
TEST(TerminalScreen, AnOwnPaletteIsShownInTheNearestStandardColours) {
  const std::array<uint8_t, 16> identity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  pc::Frame standard;  // the mode 03h palette registers
  // Only the DAC is set; the text colours keep their initial registers, which lead to the entries
  // where the standard colours are.
  standard.dac = pc::DefaultTextPalette;
  EXPECT_EQ(NearestStandardColours(standard), identity) << "the BIOS's own palette keeps every colour";

  pc::Frame loaded;
  loaded.dac = pc::DefaultTextPalette;
  loaded.textColours = identity;
  // Colour i shows standard colour 15 - i, one step off in red.
  for (uint8_t i = 0; i < 16; ++i) {
    for (int k = 0; k < 3; ++k) {
      // Read from the constant palette and not from loaded.dac, whose low entries this loop is
      // overwriting.
      uint8_t value = pc::DefaultTextPalette[3 * pc::Mode03hTextColours[15 - i] + k];
      // Moves red down by one, or up to 1 when it is 0, so the value never wraps below zero.
      loaded.dac[3 * i + k] = k == 0 ? static_cast<uint8_t>(value > 0 ? value - 1 : 1) : value;
    }
  }
  const std::array<uint8_t, 16> reversed = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(NearestStandardColours(loaded), reversed);
  std::vector<uint8_t> row(160, 0);
  row[0] = 'A';
  row[1] = 0x1E;
  TerminalStyle oneColumn;
  // Cuts the row to its first cell, so the expected string stays short.
  oneColumn.columns = 1;
  EXPECT_EQ(FormatTerminalScreen(row, 1, 0, true, oneColumn, reversed),
            "\x1b[0;34;43mA\x1b[0m\r\n") << "yellow on blue becomes blue on brown (14 as 6 while bit 7 blinks)";
  struct Case {
    uint8_t attribute;
    bool blink;
    uint8_t mapped;
  };
  // The mapping sends colour c to 15 - c. For 1Eh, foreground 14 becomes 1 and background 1
  // becomes 14; while bit 7 blinks only three bits are left for the background, so 14 turns into 6
  // and the result is 61h. 9Eh keeps its blink bit and gives E1h. Without blinking its background
  // is 9, which becomes 6, giving 61h.
  for (const Case& c : {Case{0x1E, true, 0x61}, Case{0x9E, true, 0xE1}, Case{0x9E, false, 0x61},
                        Case{0x1E, false, 0xE1}, Case{0x07, true, 0x78}}) {
    EXPECT_EQ(MapAttributeColours(c.attribute, reversed, c.blink), c.mapped)
        << std::hex << int{c.attribute} << (c.blink ? " blinking" : " iCE");
  }
  // Counted in an int because a uint8_t would wrap to 0 and the loop would never end.
  for (int attribute = 0; attribute < 256; ++attribute) {
    for (bool blink : {false, true}) {
      ASSERT_EQ(MapAttributeColours(static_cast<uint8_t>(attribute), identity, blink), attribute);
    }
  }
}

TEST(TerminalScreen, WritesOnlyTheRowsAskedFor) {
  const std::string oneRow = FormatTerminalScreen(TinyScreen(), 1, 0);
  EXPECT_EQ(oneRow, std::string("\x1b[0;97;40mA") + std::string(79, ' ') + "\x1b[0m\r\n");
  // Never beyond the cells given.
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 5, 0), FormatTerminalScreen(TinyScreen(), 2, 0));
}

TEST(TerminalScreen, ControlCodePointsAreWrittenAsSpaces) {
  std::vector<uint8_t> cells(80 * 2, 0);
  for (int cell = 0; cell < 80; ++cell) cells[cell * 2 + 1] = 0x07;
  cells[0] = 0x1B;  // whatever the table maps it to, no raw escape reaches the terminal
  const std::string row = FormatTerminalScreen(cells, 1, 0);
  // Cuts off the row's opening colour sequence, whose own escape would otherwise be found first.
  // The first escape left must then be the one that starts the closing reset.
  const std::string body = row.substr(std::string("\x1b[0;37;40m").size());
  EXPECT_EQ(body.find('\x1b'), body.size() - std::string("\x1b[0m\r\n").size());
}

TEST(TerminalStyle, FollowsTermNoColorTheLocaleAndTheWidth) {
  struct Case {
    std::string name;
    const char* term;
    const char* noColour;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    int columns;
    TerminalStyle style;
  };
  // A null pointer stands for a variable that is not set. NO_COLOR counts even when empty and
  // takes away only the colours, while TERM=dumb takes away all escapes. The first of LC_ALL,
  // LC_CTYPE and LANG that is set and not empty decides on UTF-8, in either spelling. The width is
  // capped at 80, so 120 gives 80, and an unknown width of 0 also gives 80.
  const Case cases[] = {
      {"UTF-8 colour terminal", "xterm-256color", nullptr, nullptr, nullptr, "en_GB.UTF-8", 120, {true, true, true, 80}},
      {"NO_COLOR with a value", "xterm", "1", nullptr, nullptr, "C.UTF-8", 80, {true, false, true, 80}},
      {"NO_COLOR empty", "xterm", "", nullptr, nullptr, "C.UTF-8", 80, {true, false, true, 80}},
      {"TERM=dumb", "dumb", nullptr, nullptr, nullptr, "C.UTF-8", 80, {false, false, true, 80}},
      {"40 columns", "xterm", nullptr, nullptr, nullptr, "C.utf8", 40, {true, true, true, 40}},
      {"width unknown", "xterm", nullptr, nullptr, nullptr, "C.UTF-8", 0, {true, true, true, 80}},
      {"LANG=C", "xterm", nullptr, nullptr, nullptr, "C", 80, {true, true, false, 80}},
      {"no locale at all", "xterm", nullptr, nullptr, nullptr, nullptr, 80, {true, true, false, 80}},
      {"Latin-1 locale", "xterm", nullptr, nullptr, nullptr, "de_DE.ISO-8859-1", 80, {true, true, false, 80}},
      {"LC_ALL before LANG", "xterm", nullptr, "POSIX", nullptr, "en_US.UTF-8", 80, {true, true, false, 80}},
      {"LC_CTYPE before LANG", "xterm", nullptr, nullptr, "en_US.UTF-8", "C", 80, {true, true, true, 80}},
      {"empty LC_ALL passed over", "xterm", nullptr, "", nullptr, "en_US.UTF-8", 80, {true, true, true, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerminalStyle style = TerminalStyleFor(c.term, c.noColour, c.lcAll, c.lcCtype, c.lang, c.columns);
    EXPECT_EQ(style.escapes, c.style.escapes);
    EXPECT_EQ(style.colours, c.style.colours);
    EXPECT_EQ(style.utf8, c.style.utf8);
    EXPECT_EQ(style.columns, c.style.columns);
  }
}

TEST(TerminalScreen, LeavesOutWhatTheTerminalDoesNotTake) {
  // Without colours the reset at the end of each row goes too, so the line break follows the last
  // cell directly.
  const std::string plainRows = std::string("A") + std::string(79, ' ') + "\r\n" + "\xE2\x96\x88\xC2\xB7" +
                                std::string(78, ' ') + "\r\n";
  // No colours: the characters, and the move up still.
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 22, true, {true, false, true, 80}), "\x1b[22A" + plainRows);
  // No escapes at all: not even the move up.
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 22, true, {false, false, true, 80}), plainRows);
  // ASCII: the block and the dot by their stand-ins, in colour.
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 0, true, {true, true, false, 80}),
            std::string("\x1b[0;97;40mA") + std::string(79, ' ') + "\x1b[0m\r\n" + "\x1b[0;91;44m#." +
                "\x1b[0;37;40m" + std::string(78, ' ') + "\x1b[0m\r\n");
}

TEST(TerminalScreen, ANarrowTerminalGetsEachRowCutToItsWidth) {
  // The cut counts cells, not bytes: the second row keeps 40 cells although its block and dot take
  // five bytes.
  const std::string rows = FormatTerminalScreen(TinyScreen(), 2, 0, true, {true, false, true, 40});
  EXPECT_EQ(rows, std::string("A") + std::string(39, ' ') + "\r\n" + "\xE2\x96\x88\xC2\xB7" +
                      std::string(38, ' ') + "\r\n");
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 0, true, {true, false, true, 1}), "A\r\n\xE2\x96\x88\r\n");
}

TEST(TerminalScreen, EveryAsciiStandInIsOnePrintableCharacter) {
  std::vector<uint8_t> cells(256 * 2);
  for (int character = 0; character < 256; ++character) {
    cells[size_t(character) * 2] = uint8_t(character);
    cells[size_t(character) * 2 + 1] = 0x07;
  }
  // Fills up to four whole rows, 320 cells; the 64 added ones hold 7 as both character and
  // attribute.
  cells.resize(4 * 80 * 2, 0x07);
  const std::string rows = FormatTerminalScreen(cells, 4, 0, true, {false, false, false, 80});
  // Each row is 80 characters plus carriage return and line feed. The total fits only if every
  // cell gave exactly one byte, and the positions used below rest on that.
  ASSERT_EQ(rows.size(), 4u * 82u);
  for (int character = 0; character < 256; ++character) {
    // Skips 82 bytes for each full row: DBh is 219, so row 2, column 59, at 2 * 82 + 59 = 223.
    const char standIn = rows[size_t(character / 80) * 82 + size_t(character % 80)];
    EXPECT_TRUE(standIn >= 0x20 && standIn < 0x7F) << std::hex << character;
    // Printable ASCII needs no replacement and must come through as itself.
    if (character >= 0x20 && character < 0x7F) EXPECT_EQ(standIn, char(character));
  }
  EXPECT_EQ(rows[0xDB / 80 * 82 + 0xDB % 80], '#');  // full block
  EXPECT_EQ(rows[0xC4 / 80 * 82 + 0xC4 % 80], '-');  // box line
  EXPECT_EQ(rows[0x82 / 80 * 82 + 0x82 % 80], 'e');  // e acute
}

}  // namespace
}  // namespace app
