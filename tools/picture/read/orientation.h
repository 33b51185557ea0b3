// The way a camera or phone says its picture is to be shown: the EXIF
// orientation tag (1 as stored, 2..8 mirrored and/or turned), read from the
// EXIF block a JPEG, PNG or WebP file carries, and applied to the pixels.
#pragma once

#include "tools/common/problem.h"
#include "tools/picture/rgba_picture.h"

namespace tools {

// The orientation in an EXIF block ("Exif\0\0" and a TIFF header, or the
// TIFF header alone); 1 if there is none or it is not one of 1..8.
int OrientationOfExif(const uint8_t* data, size_t size);

// The picture as it is to be shown: orientation 5..8 swap its sides.
RgbaPicture Oriented(const RgbaPicture& stored, int orientation);

}  // namespace tools
