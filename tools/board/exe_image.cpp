/*
 * Builds an MZ executable in memory from a linked program and a board. The tables are laid into a
 * zeroed region at the offsets of the layout record, the region follows the program's bytes, and
 * the picture block follows the region. The header is worked out last, since its page count and
 * memory request depend on the finished module's length.
 */
#include "tools/board/exe_image.h"

#include "content/block_limits.h"
#include "tools/common/figures.h"
#include "tools/common/little_endian.h"
#include "tools/picture/encoder.h"

namespace tools {
namespace {

inline constexpr uint16_t ParagraphBytes = 16;
inline constexpr uint16_t PageBytes = 512;
// The block's segment, in paragraphs past the PSP; and the start-up's
// stack above the block.
inline constexpr uint32_t BlockSegmentFromPsp = 0x1000;
inline constexpr uint32_t EntryStackBytes = 256;
inline constexpr uint16_t PspParagraphs = 0x10;

uint32_t Paragraphs(size_t bytes) {
  // Rounds up: 16 bytes give 1 paragraph, 17 give 2 and 0 give none.
  return static_cast<uint32_t>((bytes + ParagraphBytes - 1) / ParagraphBytes);
}

}  // namespace

Result<Bytes> PlaceBoardInExeImage(const ComImage& image, const Board& board) {
  const ComLayout& layout = image.layout;
  if (!board.endScreenPalette.empty() || !board.endScreenFont.empty()) {
    return Problem{"", "BBSAD.EXE does not carry an end screen's own palette or font: make BBSAD.COM (-o NAME.COM) "
                       "for this end screen"};
  }
  // The size goes into a 16-bit word below, so this limit must stay at or under 65,535.
  if (board.pictureBlock.size() > PictureBlockCapacity) {
    return Problem{"", "the picture block has " + Grouped(board.pictureBlock.size()) + " bytes, at most " +
                           Grouped(PictureBlockCapacity)};
  }
  // The region ends where the picture block begins, and that place must be a paragraph boundary,
  // so that the block starts at offset 0 of a segment.
  if (layout.pictureBlock > layout.room || (layout.regionAddress + layout.pictureBlock) % ParagraphBytes != 0) {
    return Problem{"", "is not a usable program image: its tables do not fit its room (rebuild it, or "
                       "reinstall bbsad)"};
  }
  Bytes region(layout.pictureBlock, 0);
  auto put = [&region](uint16_t at, const Bytes& block) {
    std::copy(block.begin(), block.end(), region.begin() + at);
  };
  put(layout.endScreen, board.endScreen);
  put(layout.textPages, board.textPages);
  region[layout.iceColours] = board.iceColours ? 1 : 0;
  PutWord(&region[layout.pictureBlockSize], static_cast<uint16_t>(board.pictureBlock.size()));

  Bytes module = image.program;
  module.insert(module.end(), region.begin(), region.end());
  module.insert(module.end(), board.pictureBlock.begin(), board.pictureBlock.end());

  // The added paragraph keeps a gap between block and stack. A block of 65,535 bytes takes 4,096 +
  // 1 = 4,097, so needed is 4,096 - 16 + 4,097 + 16 = 8,193 paragraphs.
  uint32_t blockParagraphs = Paragraphs(board.pictureBlock.size()) + 1;
  // Paragraphs from the load segment (PSP + 10h) to the end of the stack.
  uint32_t needed = BlockSegmentFromPsp - PspParagraphs + blockParagraphs + EntryStackBytes / ParagraphBytes;
  uint32_t loaded = Paragraphs(module.size());
  size_t fileBytes = ExeHeaderBytes + module.size();
  // A module already longer than needed asks for no extra memory; one of 100,000 bytes is 6,250
  // paragraphs, so with needed at 8,193 it asks for 1,943. A last page of 0 bytes means a full
  // one: 1,024 bytes give 0 and 2 pages.
  uint16_t header[ExeHeaderBytes / 2] = {
      0x5A4D,                                                   // "MZ"
      static_cast<uint16_t>(fileBytes % PageBytes),             // bytes in the last page
      static_cast<uint16_t>((fileBytes + PageBytes - 1) / PageBytes),  // pages
      0,                                                        // relocations
      ExeHeaderBytes / ParagraphBytes,                          // header paragraphs
      static_cast<uint16_t>(needed > loaded ? needed - loaded : 0),  // least extra memory
      0xFFFF,                                                   // most extra memory
      static_cast<uint16_t>(BlockSegmentFromPsp - PspParagraphs + blockParagraphs),  // SS
      static_cast<uint16_t>(EntryStackBytes),                   // SP
      0,                                                        // checksum
      ComLoadAddress,                                           // IP
      static_cast<uint16_t>(0x10000 - PspParagraphs),           // CS: the PSP
      0x1C,                                                     // relocation table
      0,                                                        // overlay
      0, 0};
  Bytes exe(ExeHeaderBytes, 0);
  for (size_t i = 0; i < ExeHeaderBytes / 2; ++i) {
    PutWord(&exe[2 * i], header[i]);
  }
  exe.insert(exe.end(), module.begin(), module.end());
  return exe;
}

}  // namespace tools
