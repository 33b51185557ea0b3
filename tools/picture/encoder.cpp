/*
 * Codes a picture by gathering every fourth pixel of a row into a plane row and appending that
 * row's tokens to the block. CodePictureBlock knows no limit; EncodePictureBlock measures its
 * finished block and refuses one that is too large.
 */
#include "tools/picture/encoder.h"

#include <algorithm>
#include <string>

namespace tools {
namespace {

// length must be 1..63, so that 192 + length stays within a byte. A lone value above 192 takes the
// two-byte form because the decoder would read it as a run token.
void AppendPiece(uint8_t value, size_t length, Bytes& out) {
  if (length == 1 && value <= LargestLiteral) {
    out.push_back(value);
    return;
  }
  out.push_back(static_cast<uint8_t>(LargestLiteral + length));
  out.push_back(value);
}

}  // namespace

void EncodePlaneRow(const uint8_t* row, size_t count, Bytes& out) {
  size_t start = 0;
  while (start < count) {
    size_t end = start + 1;
    while (end < count && row[end] == row[start]) {
      ++end;
    }
    // 64 bytes of value 5 become FFh 05h for the first 63, then the literal 05h.
    for (size_t left = end - start; left > 0;) {
      size_t piece = std::min<size_t>(left, LongestRun);
      AppendPiece(row[start], piece, out);
      left -= piece;
    }
    start = end;
  }
}

Bytes CodePictureBlock(const IndexedPicture& picture) {
  Bytes block(PictureTag, PictureTag + 3);
  block.push_back(PictureVersion);
  block.insert(block.end(), picture.palette.begin(), picture.palette.end());
  uint8_t planeRow[PlaneRowBytes];
  for (int plane = 0; plane < PlaneCount; ++plane) {
    for (int y = 0; y < PictureHeight; ++y) {
      for (int k = 0; k < PlaneRowBytes; ++k) {
        planeRow[k] = picture.at(PlaneCount * k + plane, y);
      }
      EncodePlaneRow(planeRow, PlaneRowBytes, block);
    }
  }
  return block;
}

Result<Bytes> EncodePictureBlock(const IndexedPicture& picture) {
  Bytes block = CodePictureBlock(picture);
  if (block.size() > PictureBlockCapacity) {
    return Problem{"", "picture block would be " + std::to_string(block.size()) +
                           " bytes, at most " + std::to_string(PictureBlockCapacity) +
                           ": use longer stretches of one colour"};
  }
  return block;
}

}  // namespace tools
