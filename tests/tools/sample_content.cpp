/*
 * Supplies fixed content for tests: an indexed picture, seven pages both as text and as laid-out
 * bytes, and text screens of character and attribute pairs. The two page functions describe the
 * same pages independently, so a change to one needs its counterpart in the other.
 */
#include "tests/tools/sample_content.h"

#include "tools/picture/rules.h"

namespace test {

tools::IndexedPicture SamplePicture() {
  tools::IndexedPicture picture;
  // A ramp that stays within 6-bit components: entry 127 becomes 25, 31, 63.
  for (int entry = 1; entry < 128; ++entry) {
    picture.palette[static_cast<size_t>(3 * entry)] = static_cast<uint8_t>(entry / 5);
    picture.palette[static_cast<size_t>(3 * entry + 1)] = static_cast<uint8_t>(entry / 4);
    picture.palette[static_cast<size_t>(3 * entry + 2)] = static_cast<uint8_t>(entry / 2);
  }
  // Written after the ramp, so that the fixed colours win where both set an entry.
  for (const tools::FixedEntry& fixed : tools::FixedEntries) {
    for (int c = 0; c < 3; ++c) {
      picture.palette[static_cast<size_t>(3 * fixed.entry + c)] = fixed.colour[static_cast<size_t>(c)];
    }
  }
  for (int y = 20; y <= 150; ++y) {
    for (int x = 40; x < 600; ++x) {
      // Leaves out every third 16 by 10 block along each row and column of blocks. Pixel 40, 20 is
      // drawn, as (2 + 2) % 3 is 1, with value 1 + (1 + 2) = 4.
      if ((x / 16 + y / 10) % 3 != 0) {
        picture.at(x, y) = static_cast<uint8_t>(1 + (x / 32 + y / 8) % 127);
      }
    }
  }
  // Beside the text band, which is free: just left of it and just right of it.
  for (int y = 172; y < tools::PictureHeight; ++y) {
    picture.at(tools::TextBandLeft - 1, y) = 200;
    picture.at(tools::TextBandRight + 1, y) = 255;
  }
  return picture;
}

std::string SamplePagesText() {
  std::string text;
  for (int page = 0; page < 7; ++page) {
    text += "PAGE " + std::to_string(page) + "\n";
    // The outer spaces are absent from the byte form, where the line is centred anew.
    text += "  call the board: [555] 0123  \n";
    text += page % 2 == 0 ? "\n" : "1234567890123456789012345678901234567890\n";
  }
  return text;
}

tools::Bytes SamplePagesBytes() {
  std::string pages;
  for (int page = 0; page < 7; ++page) {
    // 6 characters: 17 spaces left, 17 right; 26 characters: 7 and 7.
    pages += std::string(17, ' ') + "PAGE " + std::to_string(page) + std::string(17, ' ');
    // Each line fills 40 columns: 7 + 26 + 7.
    pages += std::string(7, ' ') + "call the board: [555] 0123" + std::string(7, ' ');
    pages += page % 2 == 0 ? std::string(40, ' ') : "1234567890123456789012345678901234567890";
  }
  return tools::Bytes(pages.begin(), pages.end());
}

// Two bytes per cell and 80 cells per row: row 1, column 2 starts at byte 164. The caller keeps
// row below 25 and column below 80.
void PutCell(tools::Bytes& screen, int row, int column, uint8_t character, uint8_t attribute) {
  size_t at = static_cast<size_t>(2 * (80 * row + column));
  screen[at] = character;
  screen[at + 1] = attribute;
}

tools::Bytes BlankEndScreen() {
  tools::Bytes screen(4000);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      PutCell(screen, row, column, 0x20, 0x0F);
    }
  }
  return screen;
}

tools::Bytes SampleEndScreen() {
  tools::Bytes screen = BlankEndScreen();
  static constexpr uint8_t Attributes[] = {0x0F, 0x07, 0x08, 0x78, 0x04, 0x0C, 0x0E, 0x01, 0x09, 0x0B};
  // Rows 22 to 24 and the first and last columns stay blank.
  for (int row = 0; row < 22; ++row) {
    for (int column = 1; column < 79; ++column) {
      uint8_t character = (row == 0 || row == 14) ? 0xDB : static_cast<uint8_t>(0x41 + (row + column) % 26);
      PutCell(screen, row, column, character, Attributes[(row + column) % 10]);
    }
  }
  return screen;
}

}  // namespace test
