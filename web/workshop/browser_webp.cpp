// WebP in the workshop page: the browser decodes it (workshop.js,
// workshopDecodeWebp), as the page holds no WebP decoder of its own, and
// leaves the file and its pixels in DecodedFolder. Here the file's chunks
// give its sides, checked as on the host before any pixel is taken, and its
// frames; the pixels are those the browser left for the very same bytes.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/common/file_io.h"
#include "tools/picture/read/readers.h"

namespace tools {
namespace {

// Each decoded WebP as two files: NAME.webp, its bytes, and NAME.rgba, its
// width and height (32 bits, little-endian) and its RGBA pixels.
constexpr const char* DecodedFolder = "/browser-decoded";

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
    const std::string fourcc(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
    const size_t size = Little(file, at + 4, 4);
    const size_t data = at + 8;
    if (size > end - data) {
      return std::nullopt;
    }
    if (at == 12) {
      if (fourcc == "VP8X" && size >= 10) {
        header.width = static_cast<int>(Little(file, data + 4, 3)) + 1;
        header.height = static_cast<int>(Little(file, data + 7, 3)) + 1;
        sides = true;
      } else if (fourcc == "VP8L" && size >= 5 && file[data] == 0x2F) {
        const uint32_t bits = Little(file, data + 1, 4);
        header.width = static_cast<int>(bits & 0x3FFF) + 1;
        header.height = static_cast<int>(bits >> 14 & 0x3FFF) + 1;
        sides = true;
      } else if (fourcc == "VP8 " && size >= 10 && file[data + 3] == 0x9D && file[data + 4] == 0x01 &&
                 file[data + 5] == 0x2A) {
        header.width = static_cast<int>(Little(file, data + 6, 2) & 0x3FFF);
        header.height = static_cast<int>(Little(file, data + 8, 2) & 0x3FFF);
        sides = true;
      }
    }
    header.frames += fourcc == "ANMF" ? 1 : 0;
    at = data + size + (size & 1);
  }
  if (!sides) {
    return std::nullopt;
  }
  return header;
}

// The pixels the browser left for these bytes, if it could decode them.
std::optional<RgbaPicture> DecodedByBrowser(const Bytes& file) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(DecodedFolder), closedir);
  if (folder == nullptr) {
    return std::nullopt;
  }
  for (dirent* entry = readdir(folder.get()); entry != nullptr; entry = readdir(folder.get())) {
    std::string name = entry->d_name;
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".webp") != 0) {
      continue;
    }
    const std::string stem = std::string(DecodedFolder) + "/" + name.substr(0, name.size() - 5);
    Result<Bytes> bytes = ReadWholeFile(stem + ".webp");
    if (!bytes.ok() || bytes.value() != file) {
      continue;
    }
    Result<Bytes> decoded = ReadWholeFile(stem + ".rgba");
    if (!decoded.ok() || decoded.value().size() < 8) {
      return std::nullopt;
    }
    const Bytes& rgba = decoded.value();
    RgbaPicture picture(static_cast<int>(Little(rgba, 0, 4)), static_cast<int>(Little(rgba, 4, 4)));
    if (rgba.size() - 8 != picture.pixels.size()) {
      return std::nullopt;
    }
    std::copy(rgba.begin() + 8, rgba.end(), picture.pixels.begin());
    return picture;
  }
  return std::nullopt;
}

}  // namespace

Result<RgbaPicture> ReadWebpPicture(const Bytes& file, const ReadLimits& limits) {
  std::optional<WebpHeader> header = HeaderOf(file);
  if (!header) {
    return Unreadable("its chunks are damaged or cut off");
  }
  if (std::optional<Problem> problem = CheckPictureSides(header->width, header->height, limits)) {
    return *problem;
  }
  std::optional<RgbaPicture> picture = DecodedByBrowser(file);
  if (!picture) {
    return Unreadable("its pixels do not decode (the file may be cut off)");
  }
  picture->frames = std::max(1, header->frames);
  return *picture;
}

}  // namespace tools
