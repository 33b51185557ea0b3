// Readers of the pictures sysops have: PNG of every colour type and bit
// depth, JPEG (baseline, progressive, greyscale, CMYK and YCCK), GIF and
// WebP (of an animation the first frame) and BMP of every header, into 8-bit
// RGBA as the picture is to be shown: turned as its EXIF orientation says,
// its colours converted to sRGB from an embedded ICC profile. A picture over
// the largest side is refused from its header, before any pixel is decoded.
// A corrupt or cut-off file is one problem, never a picture.
#pragma once

#include <optional>

#include "tools/common/problem.h"
#include "tools/picture/rgba_picture.h"

namespace tools {

inline constexpr int LargestPictureSide = 16384;

enum class PictureFormat { Png, Jpeg, Gif, Bmp, Webp };

struct ReadLimits {
  int largestSide = LargestPictureSide;
};

// The format from the file's first bytes, if it is one of the five.
std::optional<PictureFormat> FormatOfFile(const Bytes& file);

// Any of the five formats, by its signature.
Result<RgbaPicture> ReadPicture(const Bytes& file, const ReadLimits& limits = {});

Result<RgbaPicture> ReadPngPicture(const Bytes& file, const ReadLimits& limits);
Result<RgbaPicture> ReadJpegPicture(const Bytes& file, const ReadLimits& limits);
Result<RgbaPicture> ReadGifPicture(const Bytes& file, const ReadLimits& limits);
Result<RgbaPicture> ReadBmpPicture(const Bytes& file, const ReadLimits& limits);
Result<RgbaPicture> ReadWebpPicture(const Bytes& file, const ReadLimits& limits);

// "picture is 20000 x 10 pixels, at most 16384 on a side", if it is.
std::optional<Problem> CheckPictureSides(long long width, long long height, const ReadLimits& limits);

}  // namespace tools
