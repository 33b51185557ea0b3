#include "tests/brand/team_board.h"

#include <fstream>
#include <string>

#include "tests/tools/picture_files.h"

namespace brand_test {
namespace {

tools::Bytes BytesOf(const std::string& text) {
  return tools::Bytes(text.begin(), text.end());
}

void Write(const std::filesystem::path& path, const tools::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

tools::Bytes TeamLogo() {
  // A photograph as a camera saves it: 1600 x 1200, baseline JPEG.
  return test::JpegOf(test::PhotoLikePicture(1600, 1200, 1995), test::JpegKind::Baseline);
}

tools::Bytes TeamPages() {
  // Twenty lines: the seventh page has two, the last one blank. Trailing
  // spaces and no newline after the last line, as editors leave them.
  return BytesOf(
      "THE LANTERN ROOM BBS\n"
      "a board for night owls  \n"
      "\n"
      "Node 1: 555-0142\n"
      "Node 2: 555-0143\n"
      "28800 baud and up\n"
      "Message bases: 120\n"
      "Files: 9 CD-ROMs online\n"
      "\n"
      "Doors: LORD, TradeWars, BRE\n"
      "QWK mail every night\n"
      "FidoNet 1:555/42\n"
      "New users welcome\n"
      "no ratios for the first week\n"
      "\n"
      "SysOp: The Lamplighter\n"
      "Co-SysOp: Wick\n"
      "Since 1992\n"
      "Call now!\n"
      "     ");
}

tools::Bytes TeamEndScreen() {
  std::string ans = "\x1b[0m\x1b[2J";
  ans += "\x1b[1;33m";
  ans += std::string(80, '\xDB');  // a full row: the cursor wraps by itself
  ans += "\x1b[0;36m\r\n   \xB0\xB1\xB2 \x1b[1;37mTHE LANTERN ROOM\x1b[0;36m \xB2\xB1\xB0\r\n";
  ans += "\x1b[5;10H\x1b[1;34;47m Node 1: 555-0142 \x1b[0m";
  ans += "\x1b[6;10H\x1b[31mNode 2: \x1b[1m555-0143";
  ans += "\x1b[10;1H\x1b[0;32m";
  for (int column = 0; column < 80; column += 2) ans += "\xDC\xDF";
  ans += "\x1b[21;30H\x1b[1;35mSee you soon\x1b[0m\r\n";
  ans += "\x1a";  // SUB, then a SAUCE record as art editors write it
  std::string sauce = "SAUCE00";
  sauce += std::string("Lantern end screen").append(35 - 18, ' ');
  sauce += std::string("The team").append(20 - 8, ' ');
  sauce += std::string("bbsad").append(20 - 5, ' ');
  sauce += "19950613";
  std::string sizeAndTypes(4 + 1 + 1 + 8 + 1 + 1 + 22, '\0');
  for (int i = 0; i < 4; ++i) sizeAndTypes[size_t(i)] = char((ans.size() - 1) >> (8 * i));  // FileSize
  sizeAndTypes[4] = 1;  // DataType: character
  sizeAndTypes[5] = 1;  // FileType: ANSi
  sizeAndTypes[6] = 80;  // TInfo1: width
  sizeAndTypes[8] = 25;  // TInfo2: height
  sauce += sizeAndTypes;
  sauce.resize(128, '\0');
  return BytesOf(ans + sauce);
}

void WriteTeamBoard(const std::filesystem::path& folder) {
  Write(folder / "logo.jpg", TeamLogo());
  Write(folder / "pages.txt", TeamPages());
  Write(folder / "screen.ans", TeamEndScreen());
}

}  // namespace brand_test
