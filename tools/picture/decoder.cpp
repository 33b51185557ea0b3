/*
 * Turns a picture block back into palette and pixels, refusing whatever breaks the token stream.
 * One cursor runs through the whole block while k counts the bytes written of the current plane,
 * so a plane ends by count and not by a marker.
 */
#include "tools/picture/decoder.h"

#include <algorithm>
#include <string>

#include "tools/picture/encoder.h"

namespace tools {

Result<IndexedPicture> DecodePictureBlock(const Bytes& block) {
  if (block.size() < PictureStreamStart) {
    return Problem{"", "block is " + std::to_string(block.size()) +
                           " bytes, shorter than its header and palette"};
  }
  IndexedPicture picture;
  std::copy(block.begin() + PictureHeaderBytes, block.begin() + PictureStreamStart,
            picture.palette.begin());
  constexpr size_t PlaneSize = static_cast<size_t>(PlaneRowBytes) * PictureHeight;
  size_t cursor = PictureStreamStart;
  for (int plane = 0; plane < PlaneCount; ++plane) {
    for (size_t k = 0; k < PlaneSize;) {
      if (cursor >= block.size()) {
        return Problem{"byte " + std::to_string(cursor),
                       "stream ends inside plane " + std::to_string(plane)};
      }
      uint8_t token = block[cursor++];
      size_t length = 1;
      uint8_t value = token;
      // C5h, which is 197, gives 197 - 192 = 5 copies of the byte after it.
      if (token > LargestLiteral) {
        if (cursor >= block.size()) {
          return Problem{"byte " + std::to_string(cursor), "run without its value byte"};
        }
        length = token - LargestLiteral;
        value = block[cursor++];
      }
      // Must come before the copying: at() checks no range, and a run too long would write below
      // row 199, outside the pixels.
      if (k + length > PlaneSize) {
        return Problem{"byte " + std::to_string(cursor),
                       "run passes the end of plane " + std::to_string(plane)};
      }
      for (size_t i = 0; i < length; ++i, ++k) {
        // Byte 161 of plane 2 is byte 1 of row 1: x = 4 * 1 + 2 = 6, y = 1.
        int x = PlaneCount * static_cast<int>(k % PlaneRowBytes) + plane;
        picture.at(x, static_cast<int>(k / PlaneRowBytes)) = value;
      }
    }
  }
  if (cursor != block.size()) {
    return Problem{"byte " + std::to_string(cursor),
                   std::to_string(block.size() - cursor) + " bytes after the last plane"};
  }
  return picture;
}

}  // namespace tools
