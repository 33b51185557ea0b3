/*
 * Picks a reader by a file's first bytes and holds the size rules the readers share. A reader
 * checks the header's sides before it allocates pixels; one that can decode at a fraction asks for
 * the least eighths, which follow from the least sides the limits allow, and then has the memory
 * checked again for the reduced sides.
 */
#include "tools/picture/read/readers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace tools {
namespace {

bool StartsWith(const Bytes& file, const char* signature, size_t length) {
  // The length is compared first, so a short or empty file just fails to match.
  return file.size() >= length && std::memcmp(file.data(), signature, length) == 0;
}

}  // namespace

std::optional<PictureFormat> FormatOfFile(const Bytes& file) {
  if (StartsWith(file, "\x89PNG\r\n\x1a\n", 8)) {
    return PictureFormat::Png;
  }
  if (StartsWith(file, "\xFF\xD8\xFF", 3)) {
    return PictureFormat::Jpeg;
  }
  if (StartsWith(file, "GIF87a", 6) || StartsWith(file, "GIF89a", 6)) {
    return PictureFormat::Gif;
  }
  if (StartsWith(file, "BM", 2)) {
    return PictureFormat::Bmp;
  }
  // RIFF also holds other kinds of file, so the name at bytes 8 to 11 decides; the size test keeps
  // that comparison inside the file.
  if (file.size() >= 12 && StartsWith(file, "RIFF", 4) && std::memcmp(file.data() + 8, "WEBP", 4) == 0) {
    return PictureFormat::Webp;
  }
  return std::nullopt;
}

Result<RgbaPicture> ReadPicture(const Bytes& file, const ReadLimits& limits) {
  std::optional<PictureFormat> format = FormatOfFile(file);
  if (!format) {
    return Problem{"", "is not a PNG, JPEG, GIF, BMP or WebP file"};
  }
  switch (*format) {
    case PictureFormat::Png: return ReadPngPicture(file, limits);
    case PictureFormat::Jpeg: return ReadJpegPicture(file, limits);
    case PictureFormat::Gif: return ReadGifPicture(file, limits);
    case PictureFormat::Bmp: return ReadBmpPicture(file, limits);
    case PictureFormat::Webp: return ReadWebpPicture(file, limits);
  }
  return Problem{"", "is not a PNG, JPEG, GIF, BMP or WebP file"};
}

Sides LeastDecodedSides(int width, int height, const ReadLimits& limits) {
  Sides least{limits.leastWidth, limits.leastHeight};
  // For example, 4000 x 3000 fitted into 500 x 500 has ratios 0.125 and 0.167. The smaller,
  // doubled by the margin, is 0.25, so the least sides are 1000 x 750. With `cover` the larger
  // ratio counts. Least sides asked for in pixels can only raise the result.
  if (limits.fitWidth > 0 && limits.fitHeight > 0 && static_cast<long long>(width) * height > WholeDecodePixels) {
    double across = double(limits.fitWidth) / width;
    double down = double(limits.fitHeight) / height;
    double scale = ShrinkMargin * (limits.cover ? std::max(across, down) : std::min(across, down));
    least.width = std::max(least.width, static_cast<int>(std::ceil(width * scale)));
    least.height = std::max(least.height, static_cast<int>(std::ceil(height * scale)));
  }
  // One side left at 0, or one that reaches the picture's own, means decoding whole, so the result
  // is never larger than the picture.
  if (least.width <= 0 || least.height <= 0 || least.width >= width || least.height >= height) {
    return {width, height};
  }
  return least;
}

unsigned DecodedEighths(int width, int height, const ReadLimits& limits, bool turned) {
  // Limits speak of the picture as shown, the eighths of it as stored: the sides are swapped going
  // in and the answer swapped back.
  Sides least = turned ? LeastDecodedSides(height, width, limits) : LeastDecodedSides(width, height, limits);
  if (turned) {
    std::swap(least.width, least.height);
  }
  // The first size that is enough on both sides wins. For 4000 x 3000 with least sides 1000 x 750,
  // 1/8 gives 500 x 375, too small, and 2/8 fits exactly.
  for (unsigned eighths = 1; eighths < 8; ++eighths) {
    const long long decodedWidth = (static_cast<long long>(width) * eighths + 7) / 8;
    const long long decodedHeight = (static_cast<long long>(height) * eighths + 7) / 8;
    if (decodedWidth >= least.width && decodedHeight >= least.height) {
      return eighths;
    }
  }
  return 8;
}

std::optional<Problem> CheckPictureSides(long long width, long long height, const ReadLimits& limits) {
  if (width < 1 || height < 1) {
    return Problem{"", "picture is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, it has no pixels"};
  }
  if (width > limits.largestSide || height > limits.largestSide) {
    return Problem{"", "picture is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, at most " + std::to_string(limits.largestSide) + " on a side"};
  }
  return CheckDecodedMemory(width, height, width, height, limits);
}

std::optional<Problem> CheckDecodedMemory(long long width, long long height, long long decodedWidth,
                                          long long decodedHeight, const ReadLimits& limits) {
  // Sides that fit an int keep this product below 2^64, so it cannot wrap.
  const unsigned long long bytes = 4ull * static_cast<unsigned long long>(decodedWidth) *
                                   static_cast<unsigned long long>(decodedHeight);
  if (bytes <= limits.largestDecoded) {
    return std::nullopt;
  }
  // The need is rounded up and the limit down, so a picture just over 256 MiB reads as 257 against
  // 256.
  constexpr unsigned long long MiB = 1 << 20;
  return Problem{"", "picture is " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels: decoded, it would take " + std::to_string((bytes + MiB - 1) / MiB) +
                         " MiB, more than the " + std::to_string(limits.largestDecoded / MiB) +
                         " MiB a picture may (save it smaller)"};
}

}  // namespace tools
