// Decodes the picture block's run-length coded planes into virtual rows
// 40..239 of the four planes.
#include "program/scene/picture.h"

#include "content/content.h"
#include "program/video/pc.h"
#include "program/video/vga.h"

namespace {

// First bytes above this start a run of (byte - 192) copies of the next byte.
constexpr uint8_t LargestLiteral = 192;

// One plane's tokens from `cursor` on, each byte of the block read by
// `byteAt` (the block in the program's data, or in a segment of its own).
// The end test comes after a whole token: a run that passes `count` is
// written whole. A stream that ends early stops at the end of the block.
template <typename ByteAt>
[[gnu::always_inline]] inline uint16_t DecodePlaneWith(ByteAt byteAt, uint16_t size, uint16_t cursor,
                                                       uint16_t count) {
  uint16_t written = 0;
  while (written < count && cursor < size) {
    uint8_t token = byteAt(cursor);
    uint16_t at = static_cast<uint16_t>(PictureStartOffset + written);
    if (token <= LargestLiteral) {
      pc::WriteByte(VideoSegment, at, token);
      written = static_cast<uint16_t>(written + 1);
    } else {
      cursor = static_cast<uint16_t>(cursor + 1);
      if (cursor == size) {
        break;  // a run without its value byte
      }
      uint16_t length = static_cast<uint16_t>(token - LargestLiteral);
      pc::FillBytes(VideoSegment, at, byteAt(cursor), length);
      written = static_cast<uint16_t>(written + length);
    }
    cursor = static_cast<uint16_t>(cursor + 1);
  }
  return cursor;
}

}  // namespace

uint16_t DecodePlaneOf(const uint8_t* block, uint16_t size, uint16_t cursor, uint16_t count) {
  return DecodePlaneWith([block](uint16_t at) { return block[at]; }, size, cursor, count);
}

void DecodePictureOf(const uint8_t* block, uint16_t size) {
  uint16_t cursor = PictureStreamOffset;
  for (uint8_t plane = 0; plane < 4; ++plane) {
    SetWritePlane(plane);
    cursor = DecodePlaneOf(block, size, cursor, PlaneBytes);
  }
}

#if defined(BBSAD_FAR_PICTURE)

// The block read through its own segment.
void DecodePicture() {
  uint16_t cursor = PictureStreamOffset;
  for (uint8_t plane = 0; plane < 4; ++plane) {
    SetWritePlane(plane);
    cursor = DecodePlaneWith([](uint16_t at) { return pc::ReadByte(PictureSegment, at); },
                             PictureBlockSize, cursor, PlaneBytes);
  }
}

#else

void DecodePicture() {
  DecodePictureOf(PictureBlock, PictureBlockSize);
}

#endif
