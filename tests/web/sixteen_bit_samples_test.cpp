// The workshop's 16-to-8-bit reduction against the host's PNG reader: every
// one of the 65,536 sample values, in a grey and an RGB PNG of 16 bits, read
// by the host to the same 8-bit value as the page computes.
#include "web/workshop/sixteen_bit_samples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/png_writer.h"
#include "tools/picture/read/readers.h"

namespace {

constexpr int Side = 256;  // Side x Side pixels: every 16-bit value once

struct SixteenBitForm {
  std::string name;
  int colourType;  // 0 grey, 2 RGB
};

void PrintTo(const SixteenBitForm& form, std::ostream* out) { *out << form.name; }

// The value of channel `c` at pixel `i`: the first channel runs through all
// 65,536 values, the others through them in other orders.
uint16_t SampleAt(int i, int c) {
  const uint32_t v = static_cast<uint32_t>(i);
  return static_cast<uint16_t>(c == 0 ? v : c == 1 ? 65535 - v : (v * 40503u) & 0xFFFF);
}

class SixteenBitPngs : public testing::TestWithParam<SixteenBitForm> {};

TEST_P(SixteenBitPngs, ReadByTheHostAsThePageReducesThem) {
  const SixteenBitForm& form = GetParam();
  const int channels = form.colourType == 2 ? 3 : 1;
  test::PngLayout layout;
  layout.width = Side;
  layout.height = Side;
  layout.colourType = form.colourType;
  layout.bitDepth = 16;
  for (int i = 0; i < Side * Side; ++i) {
    for (int c = 0; c < channels; ++c) {
      layout.rows.push_back(static_cast<uint8_t>(SampleAt(i, c) >> 8));
      layout.rows.push_back(static_cast<uint8_t>(SampleAt(i, c)));
    }
  }
  tools::Result<tools::RgbaPicture> read = tools::ReadPngPicture(test::WritePng(layout), {});
  ASSERT_TRUE(read.ok()) << read.problem().rule;
  const tools::RgbaPicture& picture = read.value();
  int differing = 0;
  for (int i = 0; i < Side * Side; ++i) {
    const uint8_t* pixel = picture.at(i % Side, i / Side);
    for (int c = 0; c < 3; ++c) {
      const uint8_t expected = workshop::EightBitSample(SampleAt(i, channels == 3 ? c : 0));
      if (pixel[c] != expected && ++differing <= 5) {
        ADD_FAILURE() << "sample " << SampleAt(i, channels == 3 ? c : 0) << ": the host reads "
                      << int(pixel[c]) << ", the page " << int(expected);
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, SixteenBitPngs,
                         testing::Values(SixteenBitForm{"Grey16", 0}, SixteenBitForm{"Rgb16", 2}),
                         [](const testing::TestParamInfo<SixteenBitForm>& info) { return info.param.name; });

}  // namespace
