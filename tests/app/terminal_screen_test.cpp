#include "app/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/text_font.h"

namespace app {
namespace {

std::string Utf8Of(uint8_t cp437) {
  std::string out;
  AppendUtf8(Cp437ToUnicode[cp437], out);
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
  cells[80 * 2 + 1] = 0x1C;
  cells[81 * 2] = 0xFA;
  cells[81 * 2 + 1] = 0x1C;
  return cells;
}

TEST(TerminalScreen, WritesEachRowInColourThenResets) {
  const std::string expected = std::string("\x1b[0;97;40mA") + std::string(79, ' ') +
                               "\x1b[0m\r\n" + "\x1b[0;91;44m\xE2\x96\x88\xC2\xB7" +
                               "\x1b[0;37;40m" + std::string(78, ' ') + "\x1b[0m\r\n";
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 0), expected);
  EXPECT_EQ(FormatTerminalScreen(TinyScreen(), 2, 22), "\x1b[22A" + expected);
}

TEST(TerminalScreen, BitSevenBlinksOrWithIceColoursBrightensTheBackground) {
  const std::pair<uint8_t, std::string> cases[] = {
      {0x9F, "0;97;104"}, {0xC7, "0;37;101"}, {0xF0, "0;30;107"}, {0x80, "0;30;100"}, {0x1E, "0;93;44"}};
  for (const auto& [attribute, sgr] : cases) {
    EXPECT_EQ(SgrForAttribute(attribute, false), sgr) << std::hex << int(attribute);
  }
  std::vector<uint8_t> cells = TinyScreen();
  cells[1] = 0xCF;  // white on bright red
  EXPECT_EQ(FormatTerminalScreen(cells, 1, 0, false),
            std::string("\x1b[0;97;101mA\x1b[0;97;40m") + std::string(79, ' ') + "\x1b[0m\r\n");
  EXPECT_EQ(FormatTerminalScreen(cells, 1, 0, true),
            std::string("\x1b[0;97;41;5mA\x1b[0;97;40m") + std::string(79, ' ') + "\x1b[0m\r\n");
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
  const std::string body = row.substr(std::string("\x1b[0;37;40m").size());
  EXPECT_EQ(body.find('\x1b'), body.size() - std::string("\x1b[0m\r\n").size());
}

}  // namespace
}  // namespace app
