// Pictures made by the tests, in the forms that paint programs and cameras
// save: JPEG through libjpeg-turbo, GIF through giflib, BMP in the Windows
// layout, PNG of every colour type through libpng (png_writer.h); and two
// kinds of content to put in them, photo-like and flat-coloured.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/common/problem.h"
#include "tools/picture/rgba_picture.h"

namespace test {

// Soft gradients, a few shaded discs and fine grain, like a photograph.
tools::RgbaPicture PhotoLikePicture(int width, int height, uint32_t seed);

// A logo of a few flat colours on a dark ground, with antialiased edges.
tools::RgbaPicture FlatLogoPicture(int width, int height);

// Cmyk is as Adobe's applications write it: inverted samples (0 full ink)
// and Adobe's marker; Ycck the same, colour-transformed; CmykPlain has
// samples of 255 full ink and no Adobe marker.
enum class JpegKind { Baseline, Progressive, Greyscale, Cmyk, CmykPlain, Ycck };
// What a camera or editor adds: an EXIF block (APP1, after "Exif\0\0") and
// an ICC profile (APP2, split as the ICC form says).
struct JpegMarkers {
  tools::Bytes exif;
  tools::Bytes iccProfile;
};
tools::Bytes JpegOf(const tools::RgbaPicture& picture, JpegKind kind, int quality = 90,
                    const JpegMarkers& markers = {});

// The picture's colours must be at most 256 (alpha below one half is the
// transparent colour, if any); `screen` larger than the picture puts it at
// `left`,`top` of a larger logical screen.
struct GifLayout {
  bool interlaced = false;
  bool localColours = false;
  int screenWidth = 0;  // 0: the picture's size
  int screenHeight = 0;
  int left = 0;
  int top = 0;
};
tools::Bytes GifOf(const tools::RgbaPicture& picture, const GifLayout& layout = {});

// 1, 4 and 8 bits with a colour table (the picture must have few enough
// colours), 24 bits, 32 bits with alpha; bottom-up unless top-down.
tools::Bytes BmpOf(const tools::RgbaPicture& picture, int bitsPerPixel, bool topDown = false);

// 8-bit RGBA PNG, or RGB if `alpha` is false.
tools::Bytes RgbaPngOf(const tools::RgbaPicture& picture, bool alpha = true);

// The distinct opaque colours of a picture.
size_t DistinctColours(const tools::RgbaPicture& picture);

}  // namespace test
