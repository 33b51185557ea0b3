// A BMP into RGBA through stb_image (1, 4, 8, 16, 24 and 32 bits a pixel,
// bottom-up or top-down, bit fields, 32-bit alpha). Its headers are checked
// first: the sides before anything is decoded, and that the file holds the
// whole pixel array, since the decoder would read a cut-off file as black.
#include <stb_image.h>

#include <memory>
#include <string>

#include "tools/picture/read/readers.h"

namespace tools {
namespace {

inline constexpr size_t FileHeaderBytes = 14;
inline constexpr uint32_t CoreHeaderBytes = 12;
inline constexpr uint32_t InfoHeaderBytes = 40;
// biCompression values.
inline constexpr uint32_t PlainPixels = 0;
inline constexpr uint32_t RunLength8 = 1;
inline constexpr uint32_t RunLength4 = 2;
inline constexpr uint32_t BitFields = 3;
inline constexpr uint32_t AlphaBitFields = 6;

uint32_t Little32(const Bytes& file, size_t at) {
  return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8 | uint32_t{file[at + 2]} << 16 |
         uint32_t{file[at + 3]} << 24;
}

uint16_t Little16(const Bytes& file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

struct BmpHeader {
  long long width = 0;
  long long height = 0;  // negative: top-down
  int bitsPerPixel = 0;
  uint32_t compression = PlainPixels;
  uint32_t pixelsAt = 0;
};

Result<BmpHeader> ReadHeader(const Bytes& file) {
  if (file.size() < FileHeaderBytes + 4) {
    return Problem{"", "BMP file ends inside its header"};
  }
  BmpHeader header;
  header.pixelsAt = Little32(file, 10);
  uint32_t infoBytes = Little32(file, FileHeaderBytes);
  if (infoBytes != CoreHeaderBytes && infoBytes < InfoHeaderBytes) {
    return Problem{"", "BMP header of " + std::to_string(infoBytes) + " bytes is not one of Windows or OS/2"};
  }
  if (file.size() < FileHeaderBytes + infoBytes) {
    return Problem{"", "BMP file ends inside its header"};
  }
  if (infoBytes == CoreHeaderBytes) {
    header.width = Little16(file, 18);
    header.height = Little16(file, 20);
    header.bitsPerPixel = Little16(file, 24);
  } else {
    header.width = static_cast<int32_t>(Little32(file, 18));
    header.height = static_cast<int32_t>(Little32(file, 22));
    header.bitsPerPixel = Little16(file, 28);
    header.compression = Little32(file, 30);
  }
  return header;
}

std::optional<Problem> CheckPixelArray(const BmpHeader& header, const Bytes& file) {
  if (header.compression == RunLength8 || header.compression == RunLength4) {
    return Problem{"", "BMP is run-length compressed, which is not read: save it uncompressed"};
  }
  if (header.compression != PlainPixels && header.compression != BitFields &&
      header.compression != AlphaBitFields) {
    return Problem{"", "BMP compression " + std::to_string(header.compression) + " is not read: save it uncompressed"};
  }
  switch (header.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default:
      return Problem{"", "BMP has " + std::to_string(header.bitsPerPixel) +
                             " bits a pixel, must be 1, 4, 8, 16, 24 or 32"};
  }
  long long rowBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
  long long rows = header.height < 0 ? -header.height : header.height;
  long long needed = static_cast<long long>(header.pixelsAt) + rowBytes * rows;
  if (needed > static_cast<long long>(file.size())) {
    return Problem{"", "BMP file ends early: its pixels end at byte " + std::to_string(needed) + ", the file has " +
                           std::to_string(file.size())};
  }
  return std::nullopt;
}

}  // namespace

Result<RgbaPicture> ReadBmpPicture(const Bytes& file, const ReadLimits& limits) {
  Result<BmpHeader> header = ReadHeader(file);
  if (!header.ok()) {
    return header.problem();
  }
  long long rows = header.value().height < 0 ? -header.value().height : header.value().height;
  if (std::optional<Problem> problem = CheckPictureSides(header.value().width, rows, limits)) {
    return *problem;
  }
  if (std::optional<Problem> problem = CheckPixelArray(header.value(), file)) {
    return *problem;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    return Problem{"", std::string("not a readable BMP file: ") + (reason != nullptr ? reason : "unknown error")};
  }
  if (width != header.value().width || height != rows) {
    return Problem{"", "not a readable BMP file: its header does not match its pixels"};
  }
  RgbaPicture picture(width, height);
  std::copy(decoded.get(), decoded.get() + picture.pixels.size(), picture.pixels.begin());
  return picture;
}

}  // namespace tools
