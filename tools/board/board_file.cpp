/*
 * Writes a board as a header and its blocks back to back, and reads one with zlib's CRC-32 plugged
 * into the shared reader. The checksum can be computed only when the blocks are in place, so its
 * field is written as zero and filled in last.
 */
#include "tools/board/board_file.h"

#include <zlib.h>

#include <algorithm>

#include "tools/board/board_reader.h"
#include "tools/common/little_endian.h"

namespace tools {
namespace {

// CRC-32 (zlib's) of the header without its checksum field, then the blocks.
uint32_t Checksum(const Bytes& file) {
  // The second call goes on from the first one's result, as if the two ranges were joined. The
  // file must hold a whole header, or the length below would wrap.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, file.data(), static_cast<uInt>(BoardChecksumAt));
  crc = crc32(crc, file.data() + BoardHeaderBytes, static_cast<uInt>(file.size() - BoardHeaderBytes));
  return static_cast<uint32_t>(crc);
}

uint32_t ZlibCrc32(std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), bytes.data(), bytes.size()));
}

}  // namespace

Bytes EncodeBoardFile(const Board& board) {
  Bytes file(std::begin(BoardMagic), std::end(BoardMagic));
  AppendWord(file, BoardVersion);
  // The flags are the header's only word on the palette and the font: no size is written for them.
  AppendWord(file, static_cast<uint16_t>((board.iceColours ? BoardIceColoursFlag : 0) |
                                         (board.endScreenPalette.empty() ? 0 : BoardOwnPaletteFlag) |
                                         (board.endScreenFont.empty() ? 0 : BoardOwnFontFlag)));
  AppendLong(file, static_cast<uint32_t>(board.pictureBlock.size()));
  AppendLong(file, static_cast<uint32_t>(board.textPages.size()));
  AppendLong(file, static_cast<uint32_t>(board.endScreen.size()));
  AppendLong(file, 0);  // the checksum, once the blocks are in
  for (const Bytes* block :
       {&board.pictureBlock, &board.textPages, &board.endScreen, &board.endScreenPalette, &board.endScreenFont}) {
    file.insert(file.end(), block->begin(), block->end());
  }
  uint32_t checksum = Checksum(file);
  for (size_t i = 0; i < 4; ++i) {
    // Lowest byte first: 12345678h is stored as 78h 56h 34h 12h.
    file[BoardChecksumAt + i] = static_cast<uint8_t>(checksum >> (8 * i));
  }
  return file;
}

Result<Board> DecodeBoardFile(const Bytes& file) { return ReadBoardFile(file, ZlibCrc32); }

}  // namespace tools
