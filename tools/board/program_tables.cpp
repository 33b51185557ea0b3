/*
 * Copies a Board out of the program's global content tables and back into them. The picture table
 * also carries the end screen's own palette and font: they follow the picture block directly,
 * palette first, and the bits of EndScreenLoads tell which of them are there. Both functions must
 * keep this order and these sizes, or one misreads what the other put in.
 */
#include "tools/board/program_tables.h"

#include <algorithm>
#include <stdexcept>

#include "content/content.h"

namespace tools {

Board BoardInProgramTables() {
  Board board;
  board.pictureBlock.assign(PictureBlock, PictureBlock + PictureBlockSize);
  board.textPages.assign(std::begin(TextPages), std::end(TextPages));
  board.endScreen.assign(std::begin(EndScreen), std::end(EndScreen));
  board.iceColours = EndScreenIceColours != 0;
  // The place moves with the picture block's size. A font without a palette begins right here;
  // with one, EndScreenPaletteBytes later.
  const uint8_t* looks = PictureBlock + PictureBlockSize;
  if (EndScreenLoads & EndScreenOwnPalette) {
    board.endScreenPalette.assign(looks, looks + EndScreenPaletteBytes);
    looks += EndScreenPaletteBytes;
  }
  if (EndScreenLoads & EndScreenOwnFont) {
    board.endScreenFont.assign(looks, looks + EndScreenFontBytes);
  }
  return board;
}

void PutBoardInProgramTables(const Board& board) {
  // All sizes are checked before the first write, so a throw leaves the tables as they were.
  if (board.pictureBlock.size() > PictureBlockCapacity ||
      (!board.endScreenPalette.empty() && board.endScreenPalette.size() != EndScreenPaletteBytes) ||
      (!board.endScreenFont.empty() && board.endScreenFont.size() != EndScreenFontBytes) ||
      board.textPages.size() != sizeof TextPages || board.endScreen.size() != sizeof EndScreen) {
    throw std::logic_error("a board of the wrong sizes for the program's tables");
  }
  std::copy(board.pictureBlock.begin(), board.pictureBlock.end(), PictureBlock);
  uint8_t* looks = PictureBlock + board.pictureBlock.size();
  // Clears the rest of the table, so nothing of a longer block stays behind the new one.
  std::fill(looks, PictureBlock + PictureBlockTableBytes, 0);
  looks = std::copy(board.endScreenPalette.begin(), board.endScreenPalette.end(), looks);
  std::copy(board.endScreenFont.begin(), board.endScreenFont.end(), looks);
  EndScreenLoads = static_cast<uint8_t>((board.endScreenPalette.empty() ? 0 : EndScreenOwnPalette) |
                                        (board.endScreenFont.empty() ? 0 : EndScreenOwnFont));
  PictureBlockSize = static_cast<uint16_t>(board.pictureBlock.size());
  std::copy(board.textPages.begin(), board.textPages.end(), TextPages);
  std::copy(board.endScreen.begin(), board.endScreen.end(), EndScreen);
  EndScreenIceColours = board.iceColours ? 1 : 0;
}

}  // namespace tools
