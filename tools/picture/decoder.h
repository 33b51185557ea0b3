// A strict reference decoder of picture blocks, for checking the encoder:
// each plane must end on exactly 32,000 bytes and the block right after the
// last plane. The show's own decoder is program/scene/picture.cpp.
#pragma once

#include "tools/picture/indexed_picture.h"
#include "tools/common/problem.h"

namespace tools {

Result<IndexedPicture> DecodePictureBlock(const Bytes& block);

}  // namespace tools
