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
  return board;
}

void PutBoardInProgramTables(const Board& board) {
  if (board.pictureBlock.size() > PictureBlockCapacity ||
      board.textPages.size() != sizeof TextPages || board.endScreen.size() != sizeof EndScreen) {
    throw std::logic_error("a board of the wrong sizes for the program's tables");
  }
  std::copy(board.pictureBlock.begin(), board.pictureBlock.end(), PictureBlock);
  std::fill(PictureBlock + board.pictureBlock.size(), PictureBlock + PictureBlockCapacity, 0);
  PictureBlockSize = static_cast<uint16_t>(board.pictureBlock.size());
  std::copy(board.textPages.begin(), board.textPages.end(), TextPages);
  std::copy(board.endScreen.begin(), board.endScreen.end(), EndScreen);
  EndScreenIceColours = board.iceColours ? 1 : 0;
}

}  // namespace tools
