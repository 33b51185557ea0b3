// BBSAD.COM from the prebuilt program image (dos/program_image.ld): the
// program linked once with no content, its file ending in the content
// region's layout record. Placing a board writes the blocks over the record
// at the offsets it gives; the content must fit the region's room (the
// 64 KiB segment less the PSP, code, data, bss and stack reserve).
#pragma once

#include <cstdint>
#include <string>

#include "tools/board/board.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr size_t ComLayoutRecordBytes = 28;
inline constexpr uint8_t ComLayoutMagic[8] = {'B', 'B', 'S', 'A', 'D', 'C', 'O', 'N'};
inline constexpr uint16_t ComLayoutVersion = 1;
inline constexpr uint16_t ComLoadAddress = 0x100;  // behind the PSP

// What the layout record gives: where the region lies and what it holds.
struct ComLayout {
  uint16_t regionAddress = 0;  // in the segment; the file offset is 100h less
  uint16_t room = 0;           // bytes from the region to the bss
  uint16_t endScreen = 0;      // offsets in the region
  uint16_t textPages = 0;
  uint16_t iceColours = 0;
  uint16_t pictureBlockSize = 0;
  uint16_t pictureBlock = 0;   // last: the block runs on from here
  uint16_t bssBytes = 0;
  uint16_t stackReserve = 0;

  // Code and data: the image without its record.
  size_t ProgramBytes() const { return regionAddress - ComLoadAddress; }
  // The largest picture block that fits.
  size_t PictureRoom() const { return room > pictureBlock ? room - pictureBlock : 0; }
};

struct ComImage {
  Bytes program;  // the .COM's bytes before the content region
  ComLayout layout;
};

// The problem says what is wrong with the image (not one of ours, damaged).
Result<ComImage> ReadComImage(const Bytes& file);

// The room for the picture block in the program image at `path`.
Result<size_t> PictureRoomOfComImageFile(const std::string& path);

// The .COM: the program, then the region with the board's blocks. A board
// that does not fit is refused with the sizes in bytes.
Result<Bytes> PlaceBoardInComImage(const ComImage& image, const Board& board);

}  // namespace tools
