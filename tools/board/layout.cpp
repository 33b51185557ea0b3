/*
 * Checks a board file's header against the file's real length and then cuts the blocks out at the
 * sizes it gives. ReadBoardLayout has to succeed first: ChecksummedBytes and BoardOfLayout compute
 * their offsets without testing the length again. The stored checksum is only handed on in the
 * layout; comparing it with one computed over ChecksummedBytes is left to the caller, and
 * ChecksumProblem words the mismatch.
 */
#include "tools/board/layout.h"

#include <algorithm>

#include "content/block_limits.h"
#include "tools/common/figures.h"
#include "tools/common/little_endian.h"

namespace tools {
namespace {

// Byte offsets in the header: the magic fills 0..7, two 16-bit words follow, then three 32-bit
// sizes, and the checksum at 24 ends the 28 bytes.
constexpr size_t VersionAt = 8;
constexpr size_t FlagsAt = 10;
constexpr size_t PictureSizeAt = 12;
constexpr size_t PagesSizeAt = 16;
constexpr size_t ScreenSizeAt = 20;

// Upper-case hex digits with a trailing h: 0004h, 1C291CA3h.
std::string Hex(uint32_t value, int digits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  // Takes the highest digit first, so leading zeros are kept: 1Ch with 4 digits uses shifts 12, 8,
  // 4 and 0 and gives 001Ch. The shift is signed because the loop ends at -4.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text += Digits[(value >> shift) & 0x0F];
  }
  return text + 'h';
}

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

Result<BoardLayout> ReadBoardLayout(const Bytes& file) {
  // Compares only the bytes there are, so a file cut off inside the magic is reported as truncated
  // and not as foreign: the five bytes BBSAD pass here and fail the length test next. An empty
  // file does the same.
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
  if (flags & ~BoardKnownFlags) {
    return Refused("has unknown flags " + Hex(flags, 4) +
                   " (version 1 knows bits 0..2: iCE colours, the end screen's own palette and font)");
  }
  uint32_t pictureSize = ReadLong(&file[PictureSizeAt]);
  uint32_t pagesSize = ReadLong(&file[PagesSizeAt]);
  uint32_t screenSize = ReadLong(&file[ScreenSizeAt]);
  if (pictureSize > PictureBlockCapacity) {
    return Refused("picture block is " + Grouped(pictureSize) + " bytes, at most " +
                   Grouped(PictureBlockCapacity) + " (a damaged header)");
  }
  if (std::optional<Problem> problem = CheckBlockSize("text pages block", pagesSize, TextPagesBytes)) {
    return *problem;
  }
  if (std::optional<Problem> problem = CheckBlockSize("end screen block", screenSize, EndScreenBytes)) {
    return *problem;
  }
  bool ownPalette = flags & BoardOwnPaletteFlag;
  bool ownFont = flags & BoardOwnFontFlag;
  // Summed in 64 bits so that header sizes cannot wrap it. Both own looks together add 48 + 4,096
  // = 4,144 bytes. The file must match the sum exactly, which keeps the later block copies inside
  // it.
  uint64_t expected = uint64_t{BoardHeaderBytes} + pictureSize + pagesSize + screenSize +
                      (ownPalette ? EndScreenPaletteBytes : 0) + (ownFont ? EndScreenFontBytes : 0);
  if (file.size() < expected) {
    return Refused("truncated: " + Grouped(file.size()) + " of its " + Grouped(expected) + " bytes");
  }
  if (file.size() > expected) {
    return Refused("is " + Grouped(file.size()) + " bytes, its header gives " + Grouped(expected) +
                   " (something was added after the end screen)");
  }
  return BoardLayout{pictureSize, pagesSize, screenSize, (flags & BoardIceColoursFlag) != 0, ownPalette, ownFont,
                     ReadLong(&file[BoardChecksumAt])};
}

Bytes ChecksummedBytes(const Bytes& file) {
  // Leaves out the four checksum bytes, so a file of 1,000 bytes gives 996 and its byte 28 lands
  // at 24. The file must hold at least the whole header, or the subtraction wraps.
  Bytes covered(file.size() - (BoardHeaderBytes - BoardChecksumAt));
  std::copy(file.begin(), file.begin() + BoardChecksumAt, covered.begin());
  std::copy(file.begin() + BoardHeaderBytes, file.end(), covered.begin() + BoardChecksumAt);
  return covered;
}

Problem ChecksumProblem(uint32_t stored, uint32_t computed) {
  return Refused("damaged: checksum " + Hex(stored, 8) + " in the header, " + Hex(computed, 8) +
                 " in the content");
}

Board BoardOfLayout(const Bytes& file, const BoardLayout& layout) {
  auto block = [&file](size_t at, size_t size) {
    return Bytes(file.begin() + static_cast<ptrdiff_t>(at),
                 file.begin() + static_cast<ptrdiff_t>(at + size));
  };
  Board board;
  board.pictureBlock = block(BoardHeaderBytes, layout.pictureBlock);
  board.textPages = block(BoardHeaderBytes + layout.pictureBlock, layout.textPages);
  board.endScreen = block(BoardHeaderBytes + layout.pictureBlock + layout.textPages, layout.endScreen);
  board.iceColours = layout.iceColours;
  // Runs past each optional part that is present, so a font without a palette is read directly
  // after the end screen. A part whose flag is clear stays empty, which PlaceBoardInExeImage takes
  // to mean that the board has none.
  size_t looks = BoardHeaderBytes + layout.pictureBlock + layout.textPages + layout.endScreen;
  if (layout.ownPalette) {
    board.endScreenPalette = block(looks, EndScreenPaletteBytes);
    looks += EndScreenPaletteBytes;
  }
  if (layout.ownFont) {
    board.endScreenFont = block(looks, EndScreenFontBytes);
  }
  return board;
}

}  // namespace tools
