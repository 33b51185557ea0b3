// Encode then decode: whatever the pixels, the block gives them back, every
// plane ends on exactly 32,000 bytes and the block right after plane 3.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/picture/decoder.h"
#include "tools/picture/encoder.h"

namespace {

using tools::IndexedPicture;

IndexedPicture PictureOf(const std::function<uint8_t(int x, int y)>& pixel) {
  IndexedPicture picture;
  for (int y = 0; y < tools::PictureHeight; ++y) {
    for (int x = 0; x < tools::PictureWidth; ++x) {
      picture.at(x, y) = pixel(x, y);
    }
  }
  for (size_t i = 0; i < picture.palette.size(); ++i) {
    picture.palette[i] = static_cast<uint8_t>((i * 7) % 64);
  }
  return picture;
}

struct PictureCase {
  std::string name;
  std::function<uint8_t(int x, int y)> pixel;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class RoundTrip : public testing::TestWithParam<PictureCase> {};

// Walks the stream's tokens: the first one whose bytes reach from one
// 160-byte plane row into the next, or -1 if none does.
long FirstTokenAcrossRows(const tools::Bytes& block) {
  size_t produced = 0;
  for (size_t at = tools::PictureStreamStart; at < block.size();) {
    size_t length = 1;
    size_t start = at;
    if (block[at] > tools::LargestLiteral) {
      length = block[at] - tools::LargestLiteral;
      ++at;
    }
    ++at;
    if (produced / 160 != (produced + length - 1) / 160) {
      return static_cast<long>(start);
    }
    produced += length;
  }
  return -1;
}

TEST_P(RoundTrip, DecodesToThePicture) {
  IndexedPicture picture = PictureOf(GetParam().pixel);
  tools::Result<tools::Bytes> block = tools::EncodePictureBlock(picture);
  ASSERT_TRUE(block.ok()) << block.problem().rule;
  EXPECT_EQ(FirstTokenAcrossRows(block.value()), -1);
  tools::Result<IndexedPicture> decoded = tools::DecodePictureBlock(block.value());
  ASSERT_TRUE(decoded.ok()) << decoded.problem().place << ": " << decoded.problem().rule;
  EXPECT_EQ(decoded.value().pixels, picture.pixels);
  EXPECT_EQ(decoded.value().palette, picture.palette);
}

// Rows of stretches of random lengths and values, one generator per picture.
std::function<uint8_t(int x, int y)> RandomStretches(unsigned seed) {
  auto rows = std::make_shared<std::vector<uint8_t>>();
  std::mt19937 random(seed);
  while (rows->size() < size_t{tools::PictureWidth} * tools::PictureHeight) {
    size_t length = std::uniform_int_distribution<size_t>(1, 90)(random);
    rows->insert(rows->end(), length, static_cast<uint8_t>(random()));
  }
  return [rows](int x, int y) { return (*rows)[static_cast<size_t>(y * tools::PictureWidth + x)]; };
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RoundTrip,
    testing::Values(
        PictureCase{"Empty", [](int, int) { return uint8_t{0}; }},
        PictureCase{"OneColour", [](int, int) { return uint8_t{255}; }},
        // Each plane sees other values: x mod 4 picks the plane.
        PictureCase{"PlanesDiffer", [](int x, int) { return static_cast<uint8_t>(x % 4 * 64); }},
        PictureCase{"ColumnsOfThePlanes", [](int x, int y) { return static_cast<uint8_t>(x / 32 % 3 + y % 2 * 191); }},
        PictureCase{"Bands", [](int x, int y) { return static_cast<uint8_t>((x / 50 + y / 20) * 37); }},
        PictureCase{"RandomStretches", RandomStretches(99)},
        PictureCase{"RandomStretchesAgain", RandomStretches(4242)}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
