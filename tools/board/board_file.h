// The board file: a 28-byte header, then the picture block, the text pages
// and the end screen, back to back (the format is described for other tools
// in docs/board-file.md; its form alone in board_layout.h). The reader is
// strict: anything but a whole board file of this version, whose checksum
// matches and whose blocks keep the program's rules, is refused with one
// problem.
#pragma once

#include "tools/board/board.h"
#include "tools/board/layout.h"
#include "tools/common/problem.h"

namespace tools {

// The board must keep the rules (CheckBoard); the file is written as is.
Bytes EncodeBoardFile(const Board& board);

// ReadBoardFile (board_reader.h) with zlib's CRC-32.
Result<Board> DecodeBoardFile(const Bytes& file);

}  // namespace tools
