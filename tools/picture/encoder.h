// Codes a picture into the show's picture block: tag "BBS", version 1, the
// 768-byte 6-bit palette, then planes 0..3, each 200 rows of 160 bytes (byte
// k of plane p is pixel (4 (k mod 160) + p, k div 160)), every row coded by
// itself in literal and run tokens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "content/block_limits.h"
#include "tools/picture/indexed_picture.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr char PictureTag[3] = {'B', 'B', 'S'};
inline constexpr uint8_t PictureVersion = 1;
inline constexpr int PlaneCount = 4;
inline constexpr int PlaneRowBytes = 160;
inline constexpr size_t PictureHeaderBytes = 4;
inline constexpr size_t PictureStreamStart = PictureHeaderBytes + PaletteBytes;

// Bytes 0..192 stand for themselves; 193..255 (C1h..FFh) start a run of
// (b - 192) copies of the byte after them.
inline constexpr uint8_t LargestLiteral = 192;
inline constexpr uint8_t LongestRun = 63;

// Appends the tokens of one plane row: maximal stretches of equal bytes, each
// written from its left end in pieces of 63 while more than 63 remain, then
// the rest; a piece of 2 or more is a run, a piece of 1 a literal (the run
// C1h v for a value above 192).
void EncodePlaneRow(const uint8_t* row, size_t count, Bytes& out);

// The whole block; a problem only if it would pass PictureBlockCapacity.
Result<Bytes> EncodePictureBlock(const IndexedPicture& picture);

// The same bytes whatever their number, for weighing a picture that may not fit.
Bytes CodePictureBlock(const IndexedPicture& picture);

}  // namespace tools
