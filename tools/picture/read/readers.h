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
  // decode a fraction of its size (a JPEG's 1/8 .. 7/8) may, as long as
  // the sides stay at least these.
  int leastWidth = 0;
  int leastHeight = 0;
  // Not 0: the picture is only to be fitted into a box of these sides (or,
  // with `cover`, scaled to cover it), and a reader may decode a fraction of
  // its size as long as each side stays at least ShrinkMargin times what
  // the fit makes of it: the area resampling then still averages two by two
  // decoded pixels or more for each one it makes.
  int fitWidth = 0;
  int fitHeight = 0;
  bool cover = false;
};

inline constexpr int ShrinkMargin = 2;
// A picture of at most this many pixels (a full-HD frame, a 1600 x 1200
// photo) is decoded whole whatever the fit: it costs little, and its logo
// stays what it always was.
inline constexpr long long WholeDecodePixels = 1 << 21;

struct Sides {
  int width = 0;
  int height = 0;
};

// The least sides a picture of `width` x `height` (as it is shown, turned)
// may be decoded to under `limits`: its own when it may not be made
// smaller. Least sides asked for in pixels hold for any picture, those of a
// fit only above WholeDecodePixels.
Sides LeastDecodedSides(int width, int height, const ReadLimits& limits);

// The least eighths (1/8 .. 8/8, which a JPEG's scaled inverse DCT makes
// directly) of a `width` x `height` picture as stored that keep the sides
// LeastDecodedSides asks for; `turned` when it is shown on its side. The
// sides at n eighths are rounded up: (width * n + 7) / 8.
unsigned DecodedEighths(int width, int height, const ReadLimits& limits, bool turned);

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
