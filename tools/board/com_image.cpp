/*
 * Splits a .COM file into the program and the layout record at its end, and makes a finished .COM
 * by putting a board's content after the program. ReadComImage refuses a record that does not
 * agree with itself or with the file. PlaceBoardInComImage relies on this and writes at the
 * record's offsets, which count from the start of the region, without testing them again. What it
 * does test is the content's size, since that depends on the board.
 */
#include "tools/board/com_image.h"

#include <algorithm>

#include "content/block_limits.h"
#include "tools/common/figures.h"
#include "tools/common/file_io.h"
#include "tools/common/little_endian.h"

namespace tools {
namespace {

Problem Damaged(const std::string& what) {
  return Problem{"", "is not a usable program image: " + what +
                         " (rebuild it, or reinstall bbsad)"};
}

// Each table lies inside the room, in the record's order, the picture block
// last.
bool Consistent(const ComLayout& layout, size_t fileBytes) {
  // Each table must end at or before the start of the next; gaps are allowed. The sums are 32-bit
  // so that they cannot wrap: FF00h + 4,000 would come to 0EA0h in 16 bits and pass. The room may
  // end exactly at 10000h.
  return layout.regionAddress >= ComLoadAddress &&
         layout.ProgramBytes() + ComLayoutRecordBytes == fileBytes &&
         layout.endScreen + uint32_t{EndScreenBytes} <= layout.textPages &&
         layout.textPages + uint32_t{TextPagesBytes} <= layout.iceColours &&
         layout.iceColours + 2u <= layout.pictureBlockSize &&  // the iCE setting, then what the end screen loads
         layout.pictureBlockSize + 2u <= layout.pictureBlock &&
         layout.regionAddress + uint32_t{layout.room} <= 0x10000u;
}

}  // namespace

Result<ComImage> ReadComImage(const Bytes& file) {
  // Must come before the pointer below, which would otherwise lie in front of the data.
  if (file.size() < ComLayoutRecordBytes) {
    return Damaged("too short for its layout record");
  }
  const uint8_t* record = file.data() + file.size() - ComLayoutRecordBytes;
  if (!std::equal(std::begin(ComLayoutMagic), std::end(ComLayoutMagic), record)) {
    return Damaged("it does not end in a content layout record");
  }
  if (ReadWord(record + 8) != ComLayoutVersion) {
    return Damaged("its layout record is version " + std::to_string(ReadWord(record + 8)) +
                   ", this bbsad-brand reads version 1");
  }
  ComLayout layout;
  // The order is that of the words in the record: entry i is read at 10 + 2i, so `room` at 12 and
  // `stackReserve` at 26. A change here must match the record.
  uint16_t* fields[] = {&layout.regionAddress, &layout.room,         &layout.endScreen,
                        &layout.textPages,     &layout.iceColours,   &layout.pictureBlockSize,
                        &layout.pictureBlock,  &layout.bssBytes,     &layout.stackReserve};
  for (size_t i = 0; i < std::size(fields); ++i) {
    *fields[i] = ReadWord(record + 10 + 2 * i);
  }
  if (!Consistent(layout, file.size())) {
    return Damaged("its layout record does not match the file");
  }
  // The record is left off, so a finished .COM does not carry it.
  return ComImage{Bytes(file.begin(), file.end() - ComLayoutRecordBytes), layout};
}

Result<size_t> PictureRoomOfComImageFile(const std::string& path) {
  Result<Bytes> file = ReadWholeFile(path);
  if (!file.ok()) {
    return file.problem();
  }
  Result<ComImage> image = ReadComImage(file.value());
  if (!image.ok()) {
    return image.problem();
  }
  // Shared by the picture block and the end screen's own palette and font; PlaceBoardInComImage
  // takes those off for its message.
  return image.value().layout.PictureRoom();
}

Result<Bytes> PlaceBoardInComImage(const ComImage& image, const Board& board) {
  const ComLayout& layout = image.layout;
  size_t looks = board.endScreenPalette.size() + board.endScreenFont.size();
  // The picture block's offset already covers everything before it, gaps included, so only what
  // lies from there on is added. Content that fills the room exactly is accepted.
  size_t content = layout.pictureBlock + board.pictureBlock.size() + looks;
  if (content > layout.room) {
    // What remains once the named blocks are taken off: with the picture block at 4,844, it is
    // 4,844 - 4,000 - 840 = 4 bytes.
    size_t settings = content - looks - board.pictureBlock.size() - board.endScreen.size() -
                      board.textPages.size();
    return Problem{
        "", "BBSAD.COM has no room for this content: " + Grouped(content) + " bytes (picture block " +
                Grouped(board.pictureBlock.size()) + ", end screen " +
                Grouped(board.endScreen.size()) +
                (looks ? " with its own palette and font " + Grouped(looks) : std::string()) + ", text pages " +
                Grouped(board.textPages.size()) + ", settings " + Grouped(settings) + ") in " + Grouped(layout.room) +
                " of room (the 65,536-byte segment less PSP 256, code and data " +
                Grouped(layout.ProgramBytes()) + ", bss " + Grouped(layout.bssBytes) + ", stack " +
                Grouped(layout.stackReserve) + "): " + Grouped(content - layout.room) +
                " bytes over; the picture block may have " +
                Grouped(layout.PictureRoom() > looks ? layout.PictureRoom() - looks : 0) + " bytes at most"};
  }
  // As long as the content, not the room, so the file carries no unused tail. Gaps between tables
  // stay zero.
  Bytes region(content, 0);
  // Copies the whole block with no bound, so the board must have passed CheckBoard: a longer end
  // screen would run into the text pages.
  auto put = [&region](uint16_t at, const Bytes& block) {
    std::copy(block.begin(), block.end(), region.begin() + at);
  };
  put(layout.endScreen, board.endScreen);
  put(layout.textPages, board.textPages);
  region[layout.iceColours] = board.iceColours ? 1 : 0;
  // The byte after the iCE setting says which of the two, palette and font, follow the picture
  // block.
  region[layout.iceColours + 1u] = static_cast<uint8_t>((board.endScreenPalette.empty() ? 0 : EndScreenOwnPalette) |
                                                         (board.endScreenFont.empty() ? 0 : EndScreenOwnFont));
  // Counts the picture block alone, so that its offset plus this size is where the palette or font
  // begins. It fits in 16 bits, as the content is no larger than the 16-bit room.
  PutWord(&region[layout.pictureBlockSize], static_cast<uint16_t>(board.pictureBlock.size()));
  put(layout.pictureBlock, board.pictureBlock);
  // The end screen's own palette and font right after the block.
  size_t at = layout.pictureBlock + board.pictureBlock.size();
  std::copy(board.endScreenPalette.begin(), board.endScreenPalette.end(), region.begin() + static_cast<ptrdiff_t>(at));
  // Without a palette this adds nothing, and the font comes straight after the picture block.
  at += board.endScreenPalette.size();
  std::copy(board.endScreenFont.begin(), board.endScreenFont.end(), region.begin() + static_cast<ptrdiff_t>(at));
  Bytes com = image.program;
  com.insert(com.end(), region.begin(), region.end());
  return com;
}

}  // namespace tools
