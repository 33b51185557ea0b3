// WebP in the workshop page: the browser decodes it (workshop.js,
// workshopDecodeWebp), as the page holds no WebP decoder of its own, and
// appends its pixels to the file the tools are given: the RGBA pixels, the
// width, the height and the file's own size (32 bits, little-endian each)
// and DecodedMark. Here the file's own chunks give its sides, checked as on
// the host before any pixel is taken, its frames and its EXIF orientation
// (which the browser does not apply); the pixels are those the browser
// appended.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "tools/picture/read/orientation.h"
#include "tools/picture/read/readers.h"

namespace tools {
namespace {

constexpr char DecodedMark[] = "decoded";  // with its 0, 8 bytes

Problem Unreadable(const std::string& why) {
  return {"", "not a readable WebP file: " + why};
}

uint32_t Little(const Bytes& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | bytes[at + static_cast<size_t>(i)];
  }
  return value;
}

struct WebpHeader {
  int width = 0;
  int height = 0;
  int frames = 0;
  bool exif = false;     // VP8X says it has an EXIF chunk
  int orientation = 1;  // of that chunk
};

// The canvas sides from the first chunk (VP8X, VP8L or VP8) and the
// animation's frames, or nothing if the chunks run past the file's end or
// no first chunk gives sides.
std::optional<WebpHeader> HeaderOf(const Bytes& file) {
  if (file.size() < 12 || Little(file, 4, 4) > file.size() - 8) {
    return std::nullopt;
  }
  const size_t end = 8 + static_cast<size_t>(Little(file, 4, 4));
  WebpHeader header;
  bool sides = false;
  for (size_t at = 12; at < end;) {
    if (end - at < 8) {
      return std::nullopt;
    }
    auto is = [&](const char* fourcc) { return std::memcmp(&file[at], fourcc, 4) == 0; };
    const size_t size = Little(file, at + 4, 4);
    const size_t data = at + 8;
    if (size > end - data) {
      return std::nullopt;
    }
    if (at == 12) {
      if (is("VP8X") && size >= 10) {
        header.width = static_cast<int>(Little(file, data + 4, 3)) + 1;
        header.height = static_cast<int>(Little(file, data + 7, 3)) + 1;
        header.exif = (file[data] & 0x08) != 0;
        sides = true;
      } else if (is("VP8L") && size >= 5 && file[data] == 0x2F) {
        const uint32_t bits = Little(file, data + 1, 4);
        header.width = static_cast<int>(bits & 0x3FFF) + 1;
        header.height = static_cast<int>(bits >> 14 & 0x3FFF) + 1;
        sides = true;
      } else if (is("VP8 ") && size >= 10 && file[data + 3] == 0x9D && file[data + 4] == 0x01 &&
                 file[data + 5] == 0x2A) {
        header.width = static_cast<int>(Little(file, data + 6, 2) & 0x3FFF);
        header.height = static_cast<int>(Little(file, data + 8, 2) & 0x3FFF);
        sides = true;
      }
    }
    header.frames += is("ANMF") ? 1 : 0;
    if (is("EXIF") && header.exif && header.orientation == 1) {
      header.orientation = OrientationOfExif(&file[data], size);
    }
    at = data + size + (size & 1);
  }
  if (!sides) {
    return std::nullopt;
  }
  return header;
}

// The file as it was given and the pixels the browser appended to it.
struct Given {
  Bytes file;
  std::optional<RgbaPicture> decoded;
};

Given Split(const Bytes& file) {
  const size_t mark = sizeof DecodedMark;
  if (file.size() < 12 + mark || std::memcmp(&file[file.size() - mark], DecodedMark, mark) != 0) {
    return {file, std::nullopt};
  }
  const size_t trailer = file.size() - mark - 12;
  const uint32_t width = Little(file, trailer, 4);
  const uint32_t height = Little(file, trailer + 4, 4);
  const size_t size = Little(file, trailer + 8, 4);
  const size_t pixels = size_t(4) * width * height;
  if (width == 0 || height == 0 || width > LargestPictureSide || height > LargestPictureSide || size > trailer ||
      trailer - size != pixels) {
    return {file, std::nullopt};
  }
  RgbaPicture picture(static_cast<int>(width), static_cast<int>(height));
  std::copy(file.begin() + static_cast<long>(size), file.begin() + static_cast<long>(trailer), picture.pixels.begin());
  return {Bytes(file.begin(), file.begin() + static_cast<long>(size)), std::move(picture)};
}

}  // namespace

Result<RgbaPicture> ReadWebpPicture(const Bytes& file, const ReadLimits& limits) {
  Given given = Split(file);
  std::optional<WebpHeader> header = HeaderOf(given.file);
  if (!header) {
    return Unreadable("its chunks are damaged or cut off");
  }
  if (std::optional<Problem> problem = CheckPictureSides(header->width, header->height, limits)) {
    return *problem;
  }
  if (!given.decoded) {
    return Unreadable("its pixels do not decode (the file may be cut off)");
  }
  given.decoded->frames = std::max(1, header->frames);
  return Oriented(*given.decoded, header->orientation);
}

}  // namespace tools
