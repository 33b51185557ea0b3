// The form of a board file (docs/board-file.md) without its content rules
// and without computing its checksum: what the web page reads too, where
// zlib is not at hand. tools/board/board_file.h has the whole reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/board/board.h"
#include "tools/common/problem.h"

namespace tools {

// "BBSAD", CR, LF, SUB: a text-mode transfer or a TYPE shows at once.
inline constexpr uint8_t BoardMagic[8] = {'B', 'B', 'S', 'A', 'D', '\r', '\n', 0x1A};
inline constexpr uint16_t BoardVersion = 1;
inline constexpr size_t BoardHeaderBytes = 28;
inline constexpr size_t BoardChecksumAt = 24;
// Flags: bit 0 iCE colours; bit 1 the end screen's own palette (48 bytes
// after the end screen), bit 2 its own font (4,096 bytes after that); the
// other bits are 0 in version 1.
inline constexpr uint16_t BoardIceColoursFlag = 0x0001;
inline constexpr uint16_t BoardOwnPaletteFlag = 0x0002;
inline constexpr uint16_t BoardOwnFontFlag = 0x0004;
inline constexpr uint16_t BoardKnownFlags = BoardIceColoursFlag | BoardOwnPaletteFlag | BoardOwnFontFlag;

struct BoardLayout {
  size_t pictureBlock = 0;  // the blocks' sizes, from the header
  size_t textPages = 0;
  size_t endScreen = 0;
  bool iceColours = false;
  bool ownPalette = false;
  bool ownFont = false;
  uint32_t checksum = 0;  // as the header holds it
};

// Refused: not a board file, shorter than its header or its blocks, longer,
// of another version, with unknown flags or blocks of the wrong sizes.
Result<BoardLayout> ReadBoardLayout(const Bytes& file);

// What the checksum covers: the header without its checksum field, then
// the blocks.
Bytes ChecksummedBytes(const Bytes& file);

// "damaged: checksum ...h in the header, ...h in the content".
Problem ChecksumProblem(uint32_t stored, uint32_t computed);

// The blocks of a file whose layout was read.
Board BoardOfLayout(const Bytes& file, const BoardLayout& layout);

}  // namespace tools
