// The program's content tables on the host (content/content.h): the board
// they hold (the built-in content until another is put in), and putting a
// board's blocks into them before Machine::Run. The program only reads them.
#pragma once

#include "tools/board/board.h"

namespace tools {

Board BoardInProgramTables();

// The board must keep the rules (CheckBoard): its picture block fits the
// table, its pages and end screen have their sizes.
void PutBoardInProgramTables(const Board& board);

}  // namespace tools
