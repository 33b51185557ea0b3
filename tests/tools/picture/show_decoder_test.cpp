// Blocks from the encoder through the show's own decoder on the software PC:
// each picture pixel lands in its plane at virtual row 40 + y, and nothing
// outside rows 40..239 is touched.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "program/scene/picture.h"
#include "tests/program/machine_fixture.h"
#include "tests/tools/sample_content.h"
#include "tools/picture/encoder.h"

namespace {

using tools::IndexedPicture;

struct PictureCase {
  std::string name;
  std::function<IndexedPicture()> picture;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class ShowDecoder : public testing::TestWithParam<PictureCase> {};

TEST_P(ShowDecoder, PutsEveryPixelInItsPlaneAndRow) {
  IndexedPicture picture = GetParam().picture();
  tools::Result<tools::Bytes> block = tools::EncodePictureBlock(picture);
  ASSERT_TRUE(block.ok()) << block.problem().rule;

  test::UnchainedMachine machine;
  DecodePictureOf(block.value().data(), static_cast<uint16_t>(block.value().size()));
  for (int y = 0; y < tools::PictureHeight; ++y) {
    for (int x = 0; x < tools::PictureWidth; ++x) {
      ASSERT_EQ(machine.VirtualPixel(x, 40 + y), picture.at(x, y)) << "pixel " << x << "," << y;
    }
  }
  for (uint8_t plane = 0; plane < 4; ++plane) {
    for (uint32_t offset : {0u, 6399u, 38400u, 38461u, 65535u}) {
      ASSERT_EQ(machine.Pixel(plane, static_cast<uint16_t>(offset)), 0) << "plane " << int(plane) << " offset " << offset;
    }
  }
}

IndexedPicture Filled(const std::function<uint8_t(int x, int y)>& pixel) {
  IndexedPicture picture;
  for (int y = 0; y < tools::PictureHeight; ++y) {
    for (int x = 0; x < tools::PictureWidth; ++x) {
      picture.at(x, y) = pixel(x, y);
    }
  }
  return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ShowDecoder,
    testing::Values(
        PictureCase{"Sample", test::SamplePicture},
        PictureCase{"AllHighValues", [] { return Filled([](int, int) { return uint8_t{255}; }); }},
        // Lone values above 192 (C1h v) between runs, a different pattern per plane.
        PictureCase{"LoneHighValues",
                    [] {
                      return Filled([](int x, int y) {
                        return static_cast<uint8_t>(x % 37 == 0 ? 193 + (y % 62) : (x % 4) * 40 + (x / 60));
                      });
                    }}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
