// Readers of the pictures sysops have: PNG of every colour type and bit
// depth, JPEG (baseline, progressive, greyscale), GIF (its first picture) and
// BMP, each through a well-kept library, into 8-bit RGBA. A picture over the
// largest side is refused from its header, before any pixel is decoded; so
// is a CMYK JPEG. A corrupt or cut-off file is one problem, never a picture.
#pragma once

#include <optional>

#include "tools/common/problem.h"
#include "tools/picture/rgba_picture.h"

namespace tools {

inline constexpr int LargestPictureSide = 16384;

enum class PictureFormat { Png, Jpeg, Gif, Bmp };

struct ReadLimits {
  int largestSide = LargestPictureSide;
};

// The format from the file's first bytes, if it is one of the four.
std::optional<PictureFormat> FormatOfFile(const Bytes& file);

// Any of the four formats, by its signature.
Result<RgbaPicture> ReadPicture(const Bytes& file, const ReadLimits& limits = {});

Result<RgbaPicture> ReadPngPicture(const Bytes& file, const ReadLimits& limits);
Result<RgbaPicture> ReadJpegPicture(const Bytes& file, const ReadLimits& limits);
Result<RgbaPicture> ReadGifPicture(const Bytes& file, const ReadLimits& limits);
Result<RgbaPicture> ReadBmpPicture(const Bytes& file, const ReadLimits& limits);

// "picture is 20000 x 10 pixels, at most 16384 on a side", if it is.
std::optional<Problem> CheckPictureSides(long long width, long long height, const ReadLimits& limits);

}  // namespace tools
