// The built-in picture block, compiled from content/logo.png at build time,
// in a table with room for any block and an end screen's own palette and
// font after it.
#include "content/content.h"

namespace {

// The built-in block once more, to count it; only its size is kept.
constexpr uint8_t BuiltInBlock[] = {
#include "content/picture_block.inc"
};

}  // namespace

uint8_t PictureBlock[PictureBlockTableBytes] = {
#include "content/picture_block.inc"
};
uint16_t PictureBlockSize = sizeof(BuiltInBlock);
