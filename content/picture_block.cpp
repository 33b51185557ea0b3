// The built-in picture block, compiled from content/logo.png at build time.
#include "content/content.h"

const uint8_t PictureBlock[] = {
#include "content/picture_block.inc"
};
const uint16_t PictureBlockSize = sizeof(PictureBlock);
