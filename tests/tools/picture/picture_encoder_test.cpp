// The coding rule of picture streams: stretches, pieces of 63, literals and
// runs, the values at the literal/run boundary, rows coded by themselves.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/picture/encoder.h"

namespace {

using tools::Bytes;

// A 160-byte plane row from (count, value) stretches, left to right.
Bytes Row(std::initializer_list<std::pair<int, uint8_t>> stretches) {
  Bytes row;
  for (auto [count, value] : stretches) {
    row.insert(row.end(), static_cast<size_t>(count), value);
  }
  return row;
}

Bytes Encode(const Bytes& row) {
  Bytes out;
  tools::EncodePlaneRow(row.data(), row.size(), out);
  return out;
}

struct RowCase {
  std::string name;
  Bytes row;
  Bytes tokens;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class EncodePlaneRowCases : public testing::TestWithParam<RowCase> {};

TEST_P(EncodePlaneRowCases, GivesTheTokensOfTheRule) {
  const RowCase& c = GetParam();
  ASSERT_EQ(c.row.size(), 160u) << "a case must be a whole plane row";
  EXPECT_EQ(Encode(c.row), c.tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EncodePlaneRowCases,
    testing::Values(
        RowCase{"AllZero", Row({{160, 0}}), {0xFF, 0x00, 0xFF, 0x00, 0xE2, 0x00}},
        RowCase{"OneStretchOf160", Row({{160, 7}}), {0xFF, 0x07, 0xFF, 0x07, 0xE2, 0x07}},
        RowCase{"StretchOf1", Row({{1, 9}, {159, 0}}), {0x09, 0xFF, 0x00, 0xFF, 0x00, 0xE1, 0x00}},
        RowCase{"StretchOf2", Row({{2, 9}, {158, 0}}), {0xC2, 0x09, 0xFF, 0x00, 0xFF, 0x00, 0xE0, 0x00}},
        RowCase{"StretchOf63", Row({{63, 9}, {97, 0}}), {0xFF, 0x09, 0xFF, 0x00, 0xE2, 0x00}},
        RowCase{"StretchOf64", Row({{64, 9}, {96, 0}}), {0xFF, 0x09, 0x09, 0xFF, 0x00, 0xE1, 0x00}},
        RowCase{"StretchOf126", Row({{126, 9}, {34, 0}}), {0xFF, 0x09, 0xFF, 0x09, 0xE2, 0x00}},
        RowCase{"StretchOf127", Row({{127, 9}, {33, 0}}), {0xFF, 0x09, 0xFF, 0x09, 0x09, 0xE1, 0x00}},
        // 0 and 192 are literals; 193 and 255 alone need the run C1h.
        RowCase{"SingleValuesAtTheLiteralBoundary",
                Row({{1, 0}, {1, 192}, {1, 193}, {1, 255}, {156, 5}}),
                {0x00, 0xC0, 0xC1, 0xC1, 0xC1, 0xFF, 0xFF, 0x05, 0xFF, 0x05, 0xDE, 0x05}},
        RowCase{"ShortRunsOfHighValues", Row({{2, 193}, {2, 255}, {156, 0}}),
                {0xC2, 0xC1, 0xC2, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xDE, 0x00}},
        // The remainder piece of a long stretch of a high value can be 1.
        RowCase{"RemainderOfOneAboveTheLiteralRange", Row({{64, 200}, {96, 1}}),
                {0xFF, 0xC8, 0xC1, 0xC8, 0xFF, 0x01, 0xE1, 0x01}}),
    [](const auto& tested) { return tested.param.name; });

// Reads one row's tokens back and checks each against the rule; returns the
// decoded bytes.
Bytes DecodeCheckingRule(const Bytes& tokens) {
  Bytes row;
  int lastValue = -1;
  size_t lastLength = 0;
  for (size_t i = 0; i < tokens.size();) {
    uint8_t first = tokens[i++];
    size_t length = 1;
    uint8_t value = first;
    if (first > tools::LargestLiteral) {
      EXPECT_LT(i, tokens.size()) << "run without a value byte";
      length = first - tools::LargestLiteral;
      value = tokens[i++];
      EXPECT_TRUE(length >= 2 || value > tools::LargestLiteral)
          << "a single byte of " << int(value) << " must be a literal";
    }
    if (value == lastValue) {
      EXPECT_EQ(lastLength, 63u) << "a stretch may only be cut after a piece of 63";
    }
    lastValue = value;
    lastLength = length;
    row.insert(row.end(), length, value);
  }
  return row;
}

TEST(EncodePlaneRow, RandomRowsFollowTheRuleAndDecodeBack) {
  std::mt19937 random(1234);
  for (int trial = 0; trial < 300; ++trial) {
    Bytes row;
    while (row.size() < 160) {
      size_t length = std::uniform_int_distribution<size_t>(1, trial % 2 ? 4 : 140)(random);
      uint8_t value = static_cast<uint8_t>(random() % (trial % 3 ? 256 : 3) + (trial % 5 == 0 ? 190 : 0));
      row.insert(row.end(), std::min(length, 160 - row.size()), value);
    }
    EXPECT_EQ(DecodeCheckingRule(Encode(row)), row) << "trial " << trial;
  }
}

TEST(EncodePictureBlock, HeaderPaletteThenPlanesRowByRow) {
  tools::IndexedPicture picture;
  for (size_t i = 0; i < picture.palette.size(); ++i) {
    picture.palette[i] = static_cast<uint8_t>(i % 64);
  }
  // Every pixel 3, except pixel (5, 0), which is plane 1's byte 1 of row 0.
  std::fill(picture.pixels.begin(), picture.pixels.end(), 3);
  picture.at(5, 0) = 4;
  tools::Result<Bytes> block = tools::EncodePictureBlock(picture);
  ASSERT_TRUE(block.ok()) << block.problem().rule;

  Bytes expected = {'B', 'B', 'S', 1};
  expected.insert(expected.end(), picture.palette.begin(), picture.palette.end());
  const Bytes uniformRow = {0xFF, 0x03, 0xFF, 0x03, 0xE2, 0x03};
  for (int plane = 0; plane < 4; ++plane) {
    for (int y = 0; y < 200; ++y) {
      if (plane == 1 && y == 0) {
        expected.insert(expected.end(), {0x03, 0x04, 0xFF, 0x03, 0xFF, 0x03, 0xE0, 0x03});
      } else {
        // Equal rows one after the other still end their runs at the row's end.
        expected.insert(expected.end(), uniformRow.begin(), uniformRow.end());
      }
    }
  }
  EXPECT_EQ(block.value(), expected);
}

TEST(EncodePictureBlock, RefusesABlockPast65535Bytes) {
  tools::IndexedPicture picture;
  // Every pixel a lone value above 192: two bytes each, 256,000 in all.
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = (i / 4) % 2 ? 200 : 201;
  }
  tools::Result<Bytes> block = tools::EncodePictureBlock(picture);
  ASSERT_FALSE(block.ok());
  EXPECT_EQ(block.problem(),
            (tools::Problem{"", "picture block would be 256772 bytes, at most 65535: "
                                "use longer stretches of one colour"}));
}

}  // namespace
