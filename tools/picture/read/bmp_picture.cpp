// A BMP into RGBA, every form paint programs save: the OS/2 core header and
// the Windows headers of 40, 52, 56, 108 and 124 bytes (V3 with bit fields
// after it, V4, V5), 1, 4 and 8 bits with a colour table, 16 and 32 bits
// with bit fields (alpha too), 24 bits, bottom-up or top-down, and RLE8 and
// RLE4 run-length coding (whose skipped pixels are transparent). Read here
// rather than through a library: none on the system reads run-length BMPs
// or the 52- and 56-byte headers. The sides are checked before anything is
// decoded, and a file that ends before its pixels do is refused.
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

// Puts the value together byte by byte, so neither alignment nor the host's byte order matters.
// The caller makes sure that at + 3 still lies inside the file.
uint32_t Little32(const Bytes& file, size_t at) {
  return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8 | uint32_t{file[at + 2]} << 16 |
         uint32_t{file[at + 3]} << 24;
}

uint16_t Little16(const Bytes& file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

// One bit field: where its bits lie, and how to widen them to 8.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  // The field's greatest value once shifted down, 31 for five bits; of() divides by it.
  uint32_t largest = 0;

  // An empty mask must return before the loop, which looks for the lowest set bit and would never
  // find one. 0x03E0 gives shift 5 and largest 31.
  explicit Field(uint32_t m = 0) : mask(m) {
    if (mask == 0) {
      return;
    }
    while (((mask >> shift) & 1) == 0) {
      ++shift;
    }
    largest = mask >> shift;
  }
  bool present() const { return mask != 0; }
  uint8_t of(uint32_t value) const {
    // Scales 0..largest to 0..255, rounding down: a five-bit 16 becomes 16 * 255 / 31 = 131. The
    // product is 64 bits wide because a wide field times 255 overflows 32. Ask present() first,
    // since largest is 0 for an empty mask.
    return static_cast<uint8_t>(uint64_t{(value & mask) >> shift} * 255u / largest);
  }
};

struct BmpHeader {
  // The sides are 64 bits wide so that the lowest 32-bit height can be negated without overflow.
  long long width = 0;
  long long height = 0;  // negative: top-down
  int bitsPerPixel = 0;
  uint32_t compression = PlainPixels;
  uint32_t pixelsAt = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  // Behind the header and behind any masks that follow it.
  size_t tableAt = 0;
  int tableEntryBytes = 4;
  uint32_t tableEntries = 0;
};

Problem EndsInHeader() { return {"", "BMP file ends inside its header"}; }

// Reads in stages, each checked against the file's size before its bytes are touched: the file
// header with the info header's size, the whole info header, then masks that follow a 40-byte one.
// Whether the sides, depth and compression make sense is left to CheckPictureSides and CheckForm.
Result<BmpHeader> ReadHeader(const Bytes& file) {
  // 18 bytes cover the pixel offset at 10 and the info header's size at 14.
  if (file.size() < FileHeaderBytes + 4) {
    return EndsInHeader();
  }
  BmpHeader header;
  header.pixelsAt = Little32(file, 10);
  uint32_t infoBytes = Little32(file, FileHeaderBytes);
  // Sizes between 12 and 40 are refused because the fields read below reach up to byte 49 of the
  // file.
  if (infoBytes != CoreHeaderBytes && (infoBytes < InfoHeaderBytes || infoBytes > 1024)) {
    return Problem{"", "BMP header of " + std::to_string(infoBytes) + " bytes is not one of Windows or OS/2"};
  }
  if (file.size() < FileHeaderBytes + infoBytes) {
    return EndsInHeader();
  }
  header.tableAt = FileHeaderBytes + infoBytes;
  if (infoBytes == CoreHeaderBytes) {
    // The core header's sides are unsigned 16-bit numbers, so such a file cannot be top-down.
    header.width = Little16(file, 18);
    header.height = Little16(file, 20);
    header.bitsPerPixel = Little16(file, 24);
    header.tableEntryBytes = 3;
  } else {
    header.width = static_cast<int32_t>(Little32(file, 18));
    // The signed cast keeps the minus sign of a top-down file: 0xFFFFFF38 reads as -200.
    header.height = static_cast<int32_t>(Little32(file, 22));
    header.bitsPerPixel = Little16(file, 28);
    header.compression = Little32(file, 30);
    header.tableEntries = Little32(file, 46);
    bool fields = header.compression == BitFields || header.compression == AlphaBitFields;
    if (infoBytes >= 52) {
      // V2 and later: the masks are part of the header.
      for (int i = 0; i < (infoBytes >= 56 ? 4 : 3); ++i) {
        // The colour masks lie at bytes 54, 58 and 62 and alpha at 66, which a 52-byte header no
        // longer contains; hence only three there.
        header.masks[i] = Little32(file, FileHeaderBytes + 40 + 4 * static_cast<size_t>(i));
      }
    } else if (fields) {
      // The 40-byte header: the masks follow it.
      size_t count = header.compression == AlphaBitFields ? 4 : 3;
      if (file.size() < header.tableAt + 4 * count) {
        return EndsInHeader();
      }
      for (size_t i = 0; i < count; ++i) {
        header.masks[i] = Little32(file, header.tableAt + 4 * i);
      }
      // A colour table would start behind the masks, so ReadTable must not begin at them.
      header.tableAt += 4 * count;
    }
    if (!fields) {
      // Without bit fields the masks in a V4 or V5 header mean nothing.
      std::fill(header.masks, header.masks + 4, 0);
    }
  }
  // A count of 0 stands for the full table, and one too large is cut to it: at 4 bits both 0 and
  // 300 become 16. A smaller count is kept, and PutIndexed deals with indices past it.
  if (header.bitsPerPixel <= 8) {
    uint32_t most = 1u << std::min(header.bitsPerPixel, 8);
    if (header.tableEntries == 0 || header.tableEntries > most) {
      header.tableEntries = most;
    }
  }
  return header;
}

// Refuses the pairs of compression and depth that the two pixel readers do not handle. Once it has
// passed, ReadRunLength meets only 4 or 8 bits, and only with bottom-up rows.
std::optional<Problem> CheckForm(const BmpHeader& header) {
  switch (header.compression) {
    case PlainPixels: break;
    case RunLength8:
      if (header.bitsPerPixel != 8) {
        return Problem{"", "BMP is RLE8 coded with " + std::to_string(header.bitsPerPixel) + " bits a pixel, not 8"};
      }
      break;
    case RunLength4:
      if (header.bitsPerPixel != 4) {
        return Problem{"", "BMP is RLE4 coded with " + std::to_string(header.bitsPerPixel) + " bits a pixel, not 4"};
      }
      break;
    case BitFields:
    case AlphaBitFields:
      if (header.bitsPerPixel != 16 && header.bitsPerPixel != 32) {
        return Problem{"", "BMP has bit fields with " + std::to_string(header.bitsPerPixel) +
                               " bits a pixel, not 16 or 32"};
      }
      // Field::of divides by the mask's largest value, so these three must not be empty. Alpha may
      // be, because ReadPlain asks present() before using it.
      if (header.masks[0] == 0 || header.masks[1] == 0 || header.masks[2] == 0) {
        return Problem{"", "BMP has bit fields without a red, green or blue mask"};
      }
      break;
    default:
      return Problem{"", "BMP compression " + std::to_string(header.compression) +
                             " (a JPEG or PNG inside) is not read: save it as a plain BMP"};
  }
  // Plain pixels passed the first switch at whatever depth, so a depth such as 2 is caught here.
  switch (header.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default:
      return Problem{"", "BMP has " + std::to_string(header.bitsPerPixel) +
                             " bits a pixel, must be 1, 4, 8, 16, 24 or 32"};
  }
  if (header.height < 0 && (header.compression == RunLength8 || header.compression == RunLength4)) {
    return Problem{"", "BMP is run-length coded and top-down, which its form does not allow"};
  }
  return std::nullopt;
}

Problem EndsEarly(long long needed, const Bytes& file) {
  return {"", "BMP file ends early: its pixels end at byte " + std::to_string(needed) + ", the file has " +
                  std::to_string(file.size())};
}

struct Table {
  std::vector<uint32_t> colours;  // 0xRRGGBB
};

// Turns entries stored blue, green, red into 0xRRGGBB values, ignoring the fourth byte of a
// four-byte entry. The whole table must lie in the file, which is checked before the loop.
Result<Table> ReadTable(const BmpHeader& header, const Bytes& file) {
  Table table;
  size_t bytes = static_cast<size_t>(header.tableEntries) * static_cast<size_t>(header.tableEntryBytes);
  if (header.tableAt + bytes > file.size()) {
    return EndsInHeader();
  }
  for (uint32_t i = 0; i < header.tableEntries; ++i) {
    size_t at = header.tableAt + i * static_cast<size_t>(header.tableEntryBytes);
    table.colours.push_back(uint32_t{file[at + 2]} << 16 | uint32_t{file[at + 1]} << 8 | file[at]);
  }
  return table;
}

void PutIndexed(RgbaPicture& picture, int x, int y, uint32_t index, const Table& table) {
  uint8_t* pixel = picture.at(x, y);
  // An index past a short table becomes opaque black instead of reading beyond the vector.
  uint32_t colour = index < table.colours.size() ? table.colours[index] : 0;
  pixel[0] = static_cast<uint8_t>(colour >> 16);
  pixel[1] = static_cast<uint8_t>(colour >> 8);
  pixel[2] = static_cast<uint8_t>(colour);
  pixel[3] = 0xFF;
}

// Rows of plain pixels, each padded to 4 bytes.
std::optional<Problem> ReadPlain(const BmpHeader& header, const Table& table, const Bytes& file,
                                 RgbaPicture& picture) {
  int bits = header.bitsPerPixel;
  // Rounds a row up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32
  // * 4 gives 32 bytes, two of them padding.
  long long rowBytes = (header.width * bits + 31) / 32 * 4;
  long long needed = static_cast<long long>(header.pixelsAt) + rowBytes * picture.height;
  if (needed > static_cast<long long>(file.size())) {
    return EndsEarly(needed, file);
  }
  Field red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]), alpha(header.masks[3]);
  // Without bit fields the layout is fixed: five bits a colour at 16 bits, a byte a colour at 32.
  // The fourth byte is taken as alpha at first; the check after the loop may overrule that.
  if (header.compression == PlainPixels && bits == 16) {
    red = Field(0x7C00), green = Field(0x03E0), blue = Field(0x001F);
  } else if (header.compression == PlainPixels && bits == 32) {
    red = Field(0xFF0000), green = Field(0xFF00), blue = Field(0xFF), alpha = Field(0xFF000000u);
  }
  bool anyAlpha = false;
  for (int row = 0; row < picture.height; ++row) {
    // Rows run bottom-up unless the height is negative: of 200 rows, stored row 0 becomes y 199.
    int y = header.height < 0 ? row : picture.height - 1 - row;
    const uint8_t* bytes = &file[header.pixelsAt + static_cast<size_t>(row * rowBytes)];
    for (int x = 0; x < picture.width; ++x) {
      uint8_t* pixel = picture.at(x, y);
      if (bits <= 8) {
        int bitAt = x * bits;
        // The leftmost pixel sits in a byte's highest bits. At 4 bits, x 3 has bitAt 12, so byte 1
        // is shifted by 8 - 4 - 4 = 0 and its low half is the index.
        uint32_t index = (bytes[bitAt / 8] >> (8 - bits - bitAt % 8)) & ((1u << bits) - 1);
        PutIndexed(picture, x, y, index, table);
        continue;
      }
      if (bits == 24) {
        const uint8_t* p = bytes + 3 * x;
        pixel[0] = p[2], pixel[1] = p[1], pixel[2] = p[0], pixel[3] = 0xFF;
        continue;
      }
      uint32_t value = bits == 16 ? uint32_t{bytes[2 * x]} | uint32_t{bytes[2 * x + 1]} << 8
                                  : uint32_t{bytes[4 * x]} | uint32_t{bytes[4 * x + 1]} << 8 |
                                        uint32_t{bytes[4 * x + 2]} << 16 | uint32_t{bytes[4 * x + 3]} << 24;
      pixel[0] = red.of(value), pixel[1] = green.of(value), pixel[2] = blue.of(value);
      pixel[3] = alpha.present() ? alpha.of(value) : 0xFF;
      // A single nonzero alpha in the picture is enough for the alpha values to be kept.
      anyAlpha = anyAlpha || pixel[3] != 0;
    }
  }
  // Programs that leave the fourth byte unused write it as 0: such a
  // picture is opaque, not invisible.
  if (alpha.present() && !anyAlpha) {
    for (size_t i = 3; i < picture.pixels.size(); i += 4) {
      picture.pixels[i] = 0xFF;
    }
  }
  return std::nullopt;
}

// RLE8 and RLE4: runs of one index (two alternating ones in RLE4), literal
// stretches padded to 2 bytes, end of row, end of picture and skips.
std::optional<Problem> ReadRunLength(const BmpHeader& header, const Table& table, const Bytes& file,
                                     RgbaPicture& picture) {
  bool four = header.compression == RunLength4;
  size_t at = header.pixelsAt;
  int x = 0;
  int row = 0;  // from the bottom
  // Drops pixels outside the picture but still advances x, so an overlong run writes nothing out
  // of bounds and does not wrap into the next row.
  auto put = [&](uint32_t index) {
    if (x < picture.width && row < picture.height) {
      PutIndexed(picture, x, picture.height - 1 - row, index, table);
    }
    ++x;
  };
  auto ended = [&] { return Problem{"", "BMP file ends early: its run-length pixels have no end marker"}; };
  for (;;) {
    if (at + 2 > file.size()) {
      return ended();
    }
    // Codes come in pairs of bytes: a nonzero count repeats the value, while a zero count makes
    // the value an escape.
    uint8_t count = file[at];
    uint8_t value = file[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        // In RLE4 the value holds two indices that take turns, high half first: count 3 with value
        // 0x12 gives 1, 2, 1.
        put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
      }
      continue;
    }
    switch (value) {
      case 0: x = 0, ++row; break;  // end of row
      case 1: return std::nullopt;  // end of picture
      case 2:                       // skip right and up
        if (at + 2 > file.size()) {
          return ended();
        }
        // Only the position moves, without a check of the sides, because put tests them before it
        // writes.
        x += file[at], row += file[at + 1];
        at += 2;
        break;
      default: {
        // RLE4 packs two indices in a byte, so five of them take (5 + 1) / 2 = 3 bytes.
        size_t bytes = four ? (value + 1u) / 2 : value;
        if (at + bytes > file.size()) {
          return ended();
        }
        for (int i = 0; i < value; ++i) {
          put(four ? (i % 2 == 0 ? file[at + static_cast<size_t>(i / 2)] >> 4
                                 : file[at + static_cast<size_t>(i / 2)] & 0x0F)
                   : file[at + static_cast<size_t>(i)]);
        }
        // Steps over the padding as well: 3 bytes of indices move at by 4.
        at += (bytes + 1) / 2 * 2;
      }
    }
    // The row just past the top is tolerated, since the last row's own end code leads there before
    // the end marker. Beyond it nothing can be drawn, so reading stops as if the marker had come.
    if (row > picture.height) {
      return std::nullopt;
    }
  }
}

}  // namespace

// Checks come before the allocation: header, sides against the limits, form, colour table and, for
// plain pixels, the file's length. The length of run-length pixels cannot be known beforehand, so
// ReadRunLength checks it code by code.
Result<RgbaPicture> ReadBmpPicture(const Bytes& file, const ReadLimits& limits) {
  Result<BmpHeader> header = ReadHeader(file);
  if (!header.ok()) {
    return header.problem();
  }
  long long rows = header.value().height < 0 ? -header.value().height : header.value().height;
  if (std::optional<Problem> problem = CheckPictureSides(header.value().width, rows, limits)) {
    return *problem;
  }
  if (std::optional<Problem> problem = CheckForm(header.value())) {
    return *problem;
  }
  Result<Table> table = ReadTable(header.value(), file);
  if (!table.ok()) {
    return table.problem();
  }
  bool runLength = header.value().compression == RunLength8 || header.value().compression == RunLength4;
  // ReadPlain makes the same test, but here it runs before the picture is allocated, so a short
  // file that claims large sides costs no memory for them.
  if (!runLength) {
    long long rowBytes = (header.value().width * header.value().bitsPerPixel + 31) / 32 * 4;
    long long needed = static_cast<long long>(header.value().pixelsAt) + rowBytes * rows;
    if (needed > static_cast<long long>(file.size())) {
      return EndsEarly(needed, file);
    }
  }
  RgbaPicture picture(static_cast<int>(header.value().width), static_cast<int>(rows));
  std::optional<Problem> problem = runLength ? ReadRunLength(header.value(), table.value(), file, picture)
                                             : ReadPlain(header.value(), table.value(), file, picture);
  if (problem) {
    return *problem;
  }
  return picture;
}

}  // namespace tools
