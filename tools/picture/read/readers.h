// Readers of the pictures sysops have: PNG of every colour type and bit
// depth, JPEG (baseline, progressive, greyscale, CMYK and YCCK), GIF and
// WebP (of an animation the first frame) and BMP of every header, into 8-bit
// RGBA as the picture is to be shown: turned as its EXIF orientation says,
// its colours converted to sRGB from an embedded ICC profile. A picture over
// the largest side is refused from its header, before any pixel is decoded.
// A corrupt or cut-off file is one problem, never a picture.
#pragma once

#include <cstddef>
#include <optional>

#include "tools/common/problem.h"
#include "tools/picture/rgba_picture.h"

namespace tools {

inline constexpr int LargestPictureSide = 16384;

enum class PictureFormat { Png, Jpeg, Gif, Bmp, Webp };

// The most memory a decoded picture may take, 4 bytes a pixel: a logo is
// 640 x 200, and an 8,000 x 8,000 photo still fits.
inline constexpr size_t LargestDecodedPicture = size_t(256) << 20;

// Each scan of a progressive JPEG is a pass over the picture: a photo of 50
// million pixels in its usual 10 scans is 500 million pixel scans; eight
// times that is more than any real file needs.
inline constexpr unsigned long long MostPixelScans = 4'000'000'000ull;

struct ReadLimits {
  int largestSide = LargestPictureSide;
  size_t largestDecoded = LargestDecodedPicture;
  unsigned long long largestPixelScans = MostPixelScans;
  // Not 0: the picture is only to be made smaller, and a reader that can
  // decode a fraction of its size (a JPEG's 1/2, 1/4, 1/8) may, as long as
  // the sides stay at least these.
  int leastWidth = 0;
  int leastHeight = 0;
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

// "picture is 20000 x 10 pixels, at most 16384 on a side", or too large to
// decode within the memory it may take, if it is.
std::optional<Problem> CheckPictureSides(long long width, long long height, const ReadLimits& limits);
// The memory part of that alone, for `decoded` the sides it decodes to.
std::optional<Problem> CheckDecodedMemory(long long width, long long height, long long decodedWidth,
                                          long long decodedHeight, const ReadLimits& limits);

}  // namespace tools
