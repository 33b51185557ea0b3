/*
 * Encodes one small generated picture in six codings, RGB and palette, and checks the resulting
 * PNG twice: its raw chunks, zlib header and filter bytes are taken apart by hand, and libpng
 * decodes it back to pixels. Palette and Indices make the picture, and Rgb derives from them the
 * true colours that serve both as the RGB input and as the expected pixels of all six cases. Read
 * gathers what the checks need, and relies on the picture being Width by Height. A second test
 * covers a picture that cannot be encoded.
 */
#include "host/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {
namespace {

// A small picture of every kind of dot: a gradient (which the adaptive
// filters code as differences) and a few runs, as RGB and as palette indices.
constexpr int Width = 37;
constexpr int Height = 11;

// Red equals the entry number, so no two entries share a colour and a wrong index shows up as a
// wrong pixel. Blue wraps at 256: entry 37 gives 259, stored as 3.
std::vector<uint8_t> Palette() {
  std::vector<uint8_t> palette(768);
  for (int entry = 0; entry < 256; ++entry) {
    palette[3 * entry] = uint8_t(entry);
    palette[3 * entry + 1] = uint8_t(255 - entry);
    palette[3 * entry + 2] = uint8_t(entry * 7);
  }
  return palette;
}

// The upper six rows climb by 3 per dot, up to 36 * 3 + 5 = 113. The lower five hold runs of nine
// equal dots, 200 to 203, and end in a single 204.
std::vector<uint8_t> Indices() {
  std::vector<uint8_t> indices(Width * Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) indices[y * Width + x] = uint8_t(y < 6 ? x * 3 + y : 200 + x / 9);
  }
  return indices;
}

std::vector<uint8_t> Rgb(const std::vector<uint8_t>& indices, const std::vector<uint8_t>& palette) {
  std::vector<uint8_t> rgb;
  for (uint8_t index : indices) rgb.insert(rgb.end(), &palette[3 * index], &palette[3 * index + 3]);
  return rgb;
}

// The file's chunks in order, its image data inflated, and its pixels.
struct ReadPng {
  std::vector<std::string> chunks;
  uint8_t zlibLevel = 0xFF;  // FLEVEL of the zlib header: 0 fastest .. 3 smallest
  std::vector<uint8_t> rows;  // filter byte, then the row
  std::vector<uint8_t> rgb;
};

uint32_t BigEndian(const uint8_t* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

ReadPng Read(const std::vector<uint8_t>& png, size_t bytesPerDot) {
  ReadPng read;
  std::vector<uint8_t> data;
  // Chunks start after the 8-byte signature. Beside its data a chunk takes 12 bytes: length, type
  // and CRC, four each.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian(&png[at]);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    read.chunks.push_back(type);
    // Image data may be split over several IDAT chunks that together form one zlib stream, so they
    // are joined before inflating.
    if (type == "IDAT") data.insert(data.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
    at += 12 + length;
  }
  if (data.size() >= 2) read.zlibLevel = data[1] >> 6;
  // One filter byte precedes each row: 11 * (1 + 37 * 3) = 1232 bytes for RGB, 11 * 38 = 418 for
  // indices. A longer stream makes uncompress fail, a shorter one fails the size check.
  read.rows.resize(Height * (1 + Width * bytesPerDot));
  uLongf size = read.rows.size();
  EXPECT_EQ(uncompress(read.rows.data(), &size, data.data(), data.size()), Z_OK);
  EXPECT_EQ(size, read.rows.size());

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
    ADD_FAILURE() << image.message;
    return read;
  }
  // Asking for RGB makes libpng expand palette pictures too, so one expected pixel array serves
  // both kinds.
  image.format = PNG_FORMAT_RGB;
  read.rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr), 0) << image.message;
  return read;
}

std::vector<uint8_t> FilterBytes(const ReadPng& read) {
  std::vector<uint8_t> filters;
  const size_t row = read.rows.size() / Height;
  for (int y = 0; y < Height; ++y) filters.push_back(read.rows[y * row]);
  return filters;
}

struct Case {
  const char* name;
  PngCoding coding;
  bool indexed;
  uint8_t zlibLevel;
  bool unfiltered;
};

TEST(PngEncoder, EveryCodingKeepsThePixelsAndCodesAsAsked) {
  const Case cases[] = {
      {"rgb smallest", {PngPacking::Smallest, false}, false, 2, false},
      {"rgb smallest srgb", {PngPacking::Smallest, true}, false, 2, false},
      {"rgb fast srgb", {PngPacking::Fast, true}, false, 1, true},
      {"rgb runs", {PngPacking::Runs, false}, false, 0, true},
      {"palette runs", {PngPacking::Runs, false}, true, 0, true},
      {"palette fast srgb", {PngPacking::Fast, true}, true, 1, true},
  };
  const std::vector<uint8_t> palette = Palette();
  const std::vector<uint8_t> indices = Indices();
  const std::vector<uint8_t> rgb = Rgb(indices, palette);
  std::vector<uint8_t> png = {1, 2, 3};  // emptied first
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PngPicture picture{Width, Height, c.indexed ? indices.data() : rgb.data(),
                             c.indexed ? palette.data() : nullptr};
    ASSERT_EQ(EncodePng(picture, c.coding, png), std::nullopt);
    const ReadPng read = Read(png, c.indexed ? 1 : 3);
    EXPECT_EQ(read.rgb, rgb);
    // The order matters: sRGB has to come before PLTE, and both before the image data. One IDAT is
    // expected, so splitting the data would fail here.
    std::vector<std::string> chunks = {"IHDR"};
    if (c.coding.markedSrgb) chunks.push_back("sRGB");
    if (c.indexed) chunks.push_back("PLTE");
    chunks.push_back("IDAT");
    chunks.push_back("IEND");
    EXPECT_EQ(read.chunks, chunks);
    EXPECT_EQ(read.zlibLevel, c.zlibLevel);
    const std::vector<uint8_t> filters = FilterBytes(read);
    if (c.unfiltered) {
      EXPECT_EQ(filters, std::vector<uint8_t>(Height, 0));
    } else {
      EXPECT_NE(filters, std::vector<uint8_t>(Height, 0)) << "the gradient is coded as differences";
    }
  }
}

// The width of 0 is what makes the header invalid; the dot merely supplies a non-null pixel
// pointer.
TEST(PngEncoder, APictureLibpngRefusesGivesItsReason) {
  const uint8_t dot[3] = {};
  std::vector<uint8_t> png;
  const std::optional<std::string> failure = EncodePng({0, 1, dot}, {}, png);
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("IHDR"), std::string::npos) << *failure;  // "Invalid IHDR data"
}

}  // namespace
}  // namespace host
