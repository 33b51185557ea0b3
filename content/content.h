// The built-in content, compiled from content/ by the tools at build time.
#pragma once

#include <stdint.h>

// The picture block: tag, version, palette, picture stream.
extern const uint8_t PictureBlock[];
extern const uint16_t PictureBlockSize;
// 7 pages x 3 lines x 40 characters.
extern const uint8_t TextPages[840];
// 80 x 25 cells of character and attribute.
extern const uint8_t EndScreen[4000];
// What attribute bit 7 of the end screen means: 0 blink, 1 a bright
// background (iCE colours).
extern const uint8_t EndScreenIceColours;
