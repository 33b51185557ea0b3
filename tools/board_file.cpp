/*
 * Writes a Board as one checksummed file and reads it back. Both directions share the header
 * offsets below and the same CRC, and the blocks lie in the order picture, pages, end screen. The
 * decoder goes from the cheapest test to the dearest: magic, header length, version, flags, block
 * sizes, total length, checksum, and last the rules of the content. Each test relies on those
 * before it, so their order matters.
 */
#include "tools/board_file.h"

#include <zlib.h>

#include <algorithm>

#include "tools/end_screen.h"
#include "tools/figures.h"
#include "tools/little_endian.h"
#include "tools/picture_encoder.h"
#include "tools/text_pages.h"

namespace tools {
namespace {

// Byte offsets in the header. The eight magic bytes come first, then two words, then four longs;
// the checksum at 24 ends the header at 28.
constexpr size_t VersionAt = 8;
constexpr size_t FlagsAt = 10;
constexpr size_t PictureSizeAt = 12;
constexpr size_t PagesSizeAt = 16;
constexpr size_t ScreenSizeAt = 20;
constexpr size_t ChecksumAt = 24;

// CRC-32 (zlib's) of the header without its checksum field, then the blocks.
uint32_t Checksum(const Bytes& file) {
  // The file must hold a whole header, or the subtraction below would wrap. The checksum field is
  // left out because it cannot cover itself, so what stands in it while the sum is made does not
  // matter.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, file.data(), static_cast<uInt>(ChecksumAt));
  crc = crc32(crc, file.data() + BoardHeaderBytes,
              static_cast<uInt>(file.size() - BoardHeaderBytes));
  return static_cast<uint32_t>(crc);
}

// Upper-case hex digits with a trailing h: 0004h, 1C291CA3h.
std::string Hex(uint32_t value, int digits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  // Highest digit first, leading zeros kept: 4 with four digits takes the shifts 12, 8, 4, 0 and
  // gives 0004h.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text += Digits[(value >> shift) & 0x0F];
  }
  return text + 'h';
}

// The place is left empty, as these problems concern the file as a whole.
Problem Refused(const std::string& rule) {
  return Problem{"", rule};
}

// A block size from the header against the size the block must have.
std::optional<Problem> CheckBlockSize(const std::string& block, uint32_t size, size_t required) {
  if (size != required) {
    return Refused(block + " is " + Grouped(size) + " bytes, must be " + Grouped(required) +
                   " (a board file of another kind, or a damaged header)");
  }
  return std::nullopt;
}

}  // namespace

bool LooksLikeBoardFile(const Bytes& file) {
  // The length test comes first, since std::equal would read past the end of a shorter file.
  return file.size() >= sizeof BoardMagic &&
         std::equal(std::begin(BoardMagic), std::end(BoardMagic), file.begin());
}

Bytes EncodeBoardFile(const Board& board) {
  Bytes file(std::begin(BoardMagic), std::end(BoardMagic));
  AppendWord(file, BoardVersion);
  AppendWord(file, board.iceColours ? BoardIceColoursFlag : 0);
  AppendLong(file, static_cast<uint32_t>(board.pictureBlock.size()));
  AppendLong(file, static_cast<uint32_t>(board.textPages.size()));
  AppendLong(file, static_cast<uint32_t>(board.endScreen.size()));
  AppendLong(file, 0);  // the checksum, once the blocks are in
  // The order here must match the order of the sizes above and the offsets the decoder adds up, as
  // nothing in the file names a block.
  for (const Bytes* block : {&board.pictureBlock, &board.textPages, &board.endScreen}) {
    file.insert(file.end(), block->begin(), block->end());
  }
  uint32_t checksum = Checksum(file);
  // Low byte first, as the decoder's ReadLong takes it: 1C291CA3h is stored as A3 1C 29 1C.
  for (size_t i = 0; i < 4; ++i) {
    file[ChecksumAt + i] = static_cast<uint8_t>(checksum >> (8 * i));
  }
  return file;
}

Result<Board> DecodeBoardFile(const Bytes& file) {
  // Compares only as many bytes as there are. A file cut off after "BBS", or an empty one, passes
  // here and is reported as truncated below, not as a file of another kind.
  size_t magicSeen = std::min(file.size(), sizeof BoardMagic);
  if (!std::equal(BoardMagic, BoardMagic + magicSeen, file.begin())) {
    return Refused("is not a board file (it does not begin with the board file's magic)");
  }
  if (file.size() < BoardHeaderBytes) {
    return Refused("truncated: " + std::to_string(file.size()) + " bytes, less than the " +
                   std::to_string(BoardHeaderBytes) + "-byte header");
  }
  uint16_t version = ReadWord(&file[VersionAt]);
  if (version != BoardVersion) {
    return Refused("is a version " + std::to_string(version) +
                   " board file; this program reads version " + std::to_string(BoardVersion));
  }
  uint16_t flags = ReadWord(&file[FlagsAt]);
  // Any other bit is refused, not ignored: flags 0003h leave 0002h after the mask.
  if (flags & ~BoardIceColoursFlag) {
    return Refused("has unknown flags " + Hex(flags, 4) +
                   " (version 1 knows only bit 0, iCE colours)");
  }
  uint32_t pictureSize = ReadLong(&file[PictureSizeAt]);
  uint32_t pagesSize = ReadLong(&file[PagesSizeAt]);
  uint32_t screenSize = ReadLong(&file[ScreenSizeAt]);
  // The picture block has no fixed size, so it gets an upper limit only; the two other blocks must
  // match their sizes exactly.
  if (pictureSize > LargestPictureBlock) {
    return Refused("picture block is " + Grouped(pictureSize) + " bytes, at most " +
                   Grouped(LargestPictureBlock) + " (a damaged header)");
  }
  if (std::optional<Problem> problem =
          CheckBlockSize("text pages block", pagesSize, TextPagesBytes)) {
    return *problem;
  }
  if (std::optional<Problem> problem =
          CheckBlockSize("end screen block", screenSize, EndScreenBytes)) {
    return *problem;
  }
  // Added in 64 bits, so the sum cannot wrap. The file must have exactly this length, which keeps
  // the block copies below inside it.
  uint64_t expected = uint64_t{BoardHeaderBytes} + pictureSize + pagesSize + screenSize;
  if (file.size() < expected) {
    return Refused("truncated: " + Grouped(file.size()) + " of its " + Grouped(expected) +
                   " bytes");
  }
  if (file.size() > expected) {
    return Refused("is " + Grouped(file.size()) + " bytes, its header gives " +
                   Grouped(expected) + " (something was added after the end screen)");
  }
  uint32_t stored = ReadLong(&file[ChecksumAt]);
  uint32_t computed = Checksum(file);
  if (stored != computed) {
    return Refused("damaged: checksum " + Hex(stored, 8) + " in the header, " + Hex(computed, 8) +
                   " in the content");
  }
  auto block = [&file](size_t at, size_t size) {
    return Bytes(file.begin() + static_cast<ptrdiff_t>(at),
                 file.begin() + static_cast<ptrdiff_t>(at + size));
  };
  Board board;
  // The blocks lie back to back: with a picture of 5,000 bytes the pages begin at 5,028.
  board.pictureBlock = block(BoardHeaderBytes, pictureSize);
  board.textPages = block(BoardHeaderBytes + pictureSize, pagesSize);
  board.endScreen = block(BoardHeaderBytes + pictureSize + pagesSize, screenSize);
  board.iceColours = (flags & BoardIceColoursFlag) != 0;
  // A matching checksum only shows that the bytes are as they were written; the content must still
  // keep the board's rules.
  if (std::optional<Problem> problem = CheckBoard(board)) {
    return *problem;
  }
  return board;
}

}  // namespace tools
