// The indexed-PNG import in the workshop page, which has no libpng: a logo
// made for the show (640 x 200, colour type 3, 8 bits) read chunk by chunk,
// its image data inflated by stb_image's decoder and unfiltered here, with
// Adam7 interlacing undone. The host's rules and lines for the header and
// the palette; a damaged file is refused with a line of its own.
#include "tools/picture/png_import.h"

#include <stb_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "web/workshop/cut_files.h"
#include "web/workshop/zlib/zlib.h"

namespace tools {
namespace {

inline constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Big32(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

Problem Unreadable(const std::string& why) {
  return Problem{"", "not a readable PNG file: " + why};
}

int Paeth(int left, int up, int upLeft) {
  int p = left + up - upLeft;
  int toLeft = p > left ? p - left : left - p;
  int toUp = p > up ? p - up : up - p;
  int toUpLeft = p > upLeft ? p - upLeft : upLeft - p;
  return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
}

// Unfilters `rows` rows of `width` one-byte pixels at `data` (each behind
// its filter byte) and hands each pixel to `put(x, y, index)`.
template <typename Put>
bool Unfilter(const uint8_t*& data, const uint8_t* end, int width, int rows, Put put) {
  if (width == 0 || rows == 0) {
    return true;
  }
  std::vector<uint8_t> previous(static_cast<size_t>(width), 0);
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (int y = 0; y < rows; ++y) {
    if (end - data < width + 1) {
      return false;
    }
    int filter = *data++;
    for (int x = 0; x < width; ++x) {
      int left = x > 0 ? row[static_cast<size_t>(x - 1)] : 0;
      int up = previous[static_cast<size_t>(x)];
      int upLeft = x > 0 ? previous[static_cast<size_t>(x - 1)] : 0;
      int value = data[x];
      switch (filter) {
        case 0: break;
        case 1: value += left; break;
        case 2: value += up; break;
        case 3: value += (left + up) / 2; break;
        case 4: value += Paeth(left, up, upLeft); break;
        default: return false;
      }
      row[static_cast<size_t>(x)] = static_cast<uint8_t>(value);
      put(x, y, row[static_cast<size_t>(x)]);
    }
    data += width;
    previous.swap(row);
  }
  return true;
}

Result<IndexedPicture> ReadIndexedChunks(const Bytes& file) {
  if (file.size() < 8 || std::memcmp(file.data(), Signature, 8) != 0) {
    return Problem{"", "not a PNG file"};
  }
  IndexedPicture picture;
  Bytes compressed;
  bool header = false;
  bool palette = false;
  bool interlaced = false;
  size_t at = 8;
  for (;;) {
    if (file.size() - at < 12) {
      return Unreadable("the file ends early");
    }
    uint32_t length = Big32(&file[at]);
    if (length > file.size() - at - 12) {
      return Unreadable("the file ends early");
    }
    const uint8_t* type = &file[at + 4];
    const uint8_t* data = &file[at + 8];
    if (crc32(crc32(0, nullptr, 0), type, length + 4) != Big32(data + length)) {
      return Unreadable(std::string(reinterpret_cast<const char*>(type), 4) + ": CRC error");
    }
    std::string name(reinterpret_cast<const char*>(type), 4);
    if (!header && name != "IHDR") {
      return Unreadable("IHDR is not the first chunk");
    }
    if (name == "IHDR") {
      if (length != 13) {
        return Unreadable("IHDR of the wrong length");
      }
      uint32_t width = Big32(data);
      uint32_t height = Big32(data + 4);
      int bitDepth = data[8];
      int colourType = data[9];
      if (std::optional<Problem> problem = IndexedPngHeaderProblem(width, height, colourType, bitDepth)) {
        return *problem;
      }
      interlaced = data[12] == 1;
      header = true;
    } else if (name == "PLTE") {
      if (length % 3 != 0 || length > PaletteBytes) {
        return Unreadable("PLTE of the wrong length");
      }
      std::copy(data, data + length, picture.palette.begin());
      palette = true;
    } else if (name == "IDAT") {
      if (!palette) {
        return Unreadable("no PLTE before the image data");
      }
      compressed.insert(compressed.end(), data, data + length);
    } else if (name == "IEND") {
      break;
    }
    at += 12 + length;
  }
  int inflatedSize = 0;
  std::unique_ptr<char, void (*)(void*)> inflated(
      stbi_zlib_decode_malloc(reinterpret_cast<const char*>(compressed.data()), static_cast<int>(compressed.size()),
                              &inflatedSize),
      stbi_image_free);
  if (inflated == nullptr) {
    return Unreadable("its image data does not inflate");
  }
  const uint8_t* pixels = reinterpret_cast<const uint8_t*>(inflated.get());
  const uint8_t* end = pixels + inflatedSize;
  bool whole = true;
  if (!interlaced) {
    whole = Unfilter(pixels, end, PictureWidth, PictureHeight,
                     [&](int x, int y, uint8_t index) { picture.at(x, y) = index; });
  } else {
    // Adam7: the seven passes' first column and row, and their steps.
    static constexpr int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& pass : Passes) {
      int width = (PictureWidth - pass[0] + pass[2] - 1) / pass[2];
      int rows = (PictureHeight - pass[1] + pass[3] - 1) / pass[3];
      whole = whole && Unfilter(pixels, end, width, rows, [&](int x, int y, uint8_t index) {
                picture.at(pass[0] + x * pass[2], pass[1] + y * pass[3]) = index;
              });
    }
  }
  if (!whole) {
    return Unreadable("its image data ends early or is damaged");
  }
  return picture;
}

}  // namespace

// Whole chunks without IEND are read, as the host reads them (cut_files.h).
Result<IndexedPicture> ReadShowSizedIndexedPng(const Bytes& file) {
  if (workshop::PngEndOf(file) == workshop::PngEnd::CutAtChunk) {
    return ReadIndexedChunks(workshop::WithPngEnd(file));
  }
  return ReadIndexedChunks(file);
}

}  // namespace tools
