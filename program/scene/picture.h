// The picture block's decoder: run-length coded planes into rows 40..239.
#pragma once

#include <stdint.h>

// Where the decoded planes begin: virtual row 40.
inline constexpr uint16_t PictureStartOffset = 6400;
inline constexpr uint16_t PlaneBytes = 32000;
// Offsets of the palette and of the picture stream in a block.
inline constexpr uint16_t PicturePaletteOffset = 4;
inline constexpr uint16_t PictureStreamOffset = 772;

#if defined(BBSAD_FAR_PICTURE)
// In the .EXE the block lies in a segment of its own, at offset 0, which
// the start-up sets; the program reads it through the far services.
extern "C" uint16_t PictureSegment;
#endif

void DecodePicture();

// The same on any block of `size` bytes: the decoder never reads at or past
// `size`; a stream that ends early leaves the rest of the plane as it was.
uint16_t DecodePlaneOf(const uint8_t* block, uint16_t size, uint16_t cursor, uint16_t count);
void DecodePictureOf(const uint8_t* block, uint16_t size);
