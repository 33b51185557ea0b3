/*
 * Builds sample boards in memory, the same bytes on each run, from the tools' sample content, a
 * logo drawn here and, when asked for, a palette and font computed by formula.
 */
#include "tests/brand/sample_board.h"

#include "tests/tools/sample_content.h"
#include "tools/picture/encoder.h"

namespace brand_test {

tools::IndexedPicture SampleLogo() {
  tools::IndexedPicture logo;
  logo.palette = test::SamplePicture().palette;
  for (int shape = 0; shape < 6; ++shape) {
    for (int y = 30 + 10 * shape; y < 90 + 10 * shape; ++y) {
      for (int x = 60 + 90 * shape; x < 130 + 90 * shape; ++x) {
        logo.at(x, y) = static_cast<uint8_t>(20 + 17 * shape);
      }
    }
  }
  return logo;
}

tools::Board SampleBoard(bool iceColours) {
  tools::Board board;
  board.pictureBlock = tools::EncodePictureBlock(SampleLogo()).value();
  board.textPages = test::SamplePagesBytes();
  board.endScreen = test::SampleEndScreen();
  board.iceColours = iceColours;
  return board;
}

tools::Board SampleBoardWithLooks(bool palette, bool font) {
  tools::Board board = SampleBoard(true);
  for (size_t i = 0; palette && i < 48; ++i) board.endScreenPalette.push_back(static_cast<uint8_t>((i * 19 + 3) % 64));
  // i * 57 alone repeats every 256 bytes, so i >> 8 adds 0 to 15 to keep the sixteen runs apart:
  // byte 0 is 0, byte 256 is 1.
  for (size_t i = 0; font && i < 4096; ++i) board.endScreenFont.push_back(static_cast<uint8_t>(i * 57 + (i >> 8)));
  return board;
}

}  // namespace brand_test
