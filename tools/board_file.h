// The board file: a 28-byte header, then the picture block, the text pages
// and the end screen, back to back (the format is described for other tools
// in docs/board-file.md). The reader is strict: anything but a whole board
// file of this version, whose checksum matches and whose blocks keep the
// program's rules, is refused with one problem.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/board.h"
#include "tools/problem.h"

namespace tools {

// "BBSAD", CR, LF, SUB: a text-mode transfer or a TYPE shows at once.
inline constexpr uint8_t BoardMagic[8] = {'B', 'B', 'S', 'A', 'D', '\r', '\n', 0x1A};
inline constexpr uint16_t BoardVersion = 1;
inline constexpr size_t BoardHeaderBytes = 28;
// Flags: bit 0 iCE colours; the other bits are 0 in version 1.
inline constexpr uint16_t BoardIceColoursFlag = 0x0001;

// The board must keep the rules (CheckBoard); the file is written as is.
Bytes EncodeBoardFile(const Board& board);

Result<Board> DecodeBoardFile(const Bytes& file);

// Whether the bytes begin like a board file (its magic), whatever follows.
bool LooksLikeBoardFile(const Bytes& file);

}  // namespace tools
