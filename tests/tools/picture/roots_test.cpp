// The colour conversions' own roots: exact where the root is exact, the
// sign kept, and within a few units in the last place of the double root
// everywhere else, so that rounding to float gives the correctly rounded
// float root (what the page and the host must both get).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tools/picture/colour/oklab.h"
#include "tools/picture/colour/roots.h"

namespace {

// Every `step`th float from `start` up to `end`, at most `most` of them.
std::vector<float> FloatsFrom(float start, float end, uint32_t step, int most) {
  std::vector<float> floats;
  uint32_t bits;
  std::memcpy(&bits, &start, sizeof bits);
  for (int i = 0; i < most; ++i, bits += step) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (value > end) {
      break;
    }
    floats.push_back(value);
  }
  return floats;
}

TEST(Roots, ExactPowersGiveTheirRoot) {
  struct Case {
    double root;
    int degree;
  };
  const Case cases[] = {{3, 3}, {0.5, 3}, {-2, 3}, {1.25, 5}, {7, 5}, {0.125, 3}, {1024, 3}, {-0.75, 5}};
  for (const Case& c : cases) {
    double power = std::pow(c.root, c.degree);
    EXPECT_EQ(tools::RootOf(power, c.degree), c.root) << c.root << " " << c.degree;
  }
  EXPECT_EQ(tools::RootOf(0.0, 3), 0.0);
}

TEST(Roots, FloatCubeRootsAreCorrectlyRounded) {
  // A sweep over the floats the colour conversions meet (0 .. 2), every
  // 997th one: the float of our root equals the float of the double root.
  for (float value : FloatsFrom(1e-6f, 2, 997, 200000)) {
    double ours = tools::RootOf(value, 3);
    double reference = std::cbrt(static_cast<double>(value));
    ASSERT_LE(std::abs(ours - reference), 4 * std::abs(std::nextafter(reference, 0.0) - reference)) << value;
    ASSERT_EQ(static_cast<float>(ours), static_cast<float>(reference)) << value;
  }
}

TEST(Roots, FifthRootsMatchTheLibraryToTheLastPlaces) {
  for (double x = 0.03; x < 1.0; x += 0.0137) {
    double reference = std::pow(x, 0.2);
    EXPECT_NEAR(tools::RootOf(x, 5), reference, 4e-16) << x;
  }
}

// The quick cube root rounds to the same float as RootOf's, both on an
// ordinary sweep and where the root lies at the halfway point between two
// floats, where only RootOf can tell which way it rounds.
TEST(Roots, TheQuickFloatCubeRootIsRootOfsBitForBit) {
  std::vector<double> values;
  for (float value : FloatsFrom(1e-9f, 3, 617, 300000)) {
    values.push_back(value);
    values.push_back(-value);
  }
  for (double tiny : {1e-40, 1.4e-45, 3e-20, 1e-300, 1e300}) {
    values.push_back(tiny);
    values.push_back(-tiny);
  }
  for (float root : {0.5f, 0.7f, 0.9999f, 1.0f, 1.2f, 1.4142f}) {
    double halfway = (double(root) + double(std::nextafter(root, 2.0f))) / 2;
    values.push_back(halfway * halfway * halfway);
    values.push_back(std::nextafter(halfway * halfway * halfway, 0.0));
  }
  int nearHalfway = 0;
  for (double value : values) {
    double close = tools::CloseCubeRoot(value);
    double exact = tools::RootOf(value, 3);
    ASSERT_LE(std::abs(close - exact), tools::CloseRootError / 64 * std::abs(exact)) << value;
    ASSERT_EQ(tools::FloatCubeRoot(value), static_cast<float>(exact)) << value;
    nearHalfway += static_cast<float>(close - tools::CloseRootError * close) !=
                   static_cast<float>(close + tools::CloseRootError * close);
  }
  EXPECT_GE(nearHalfway, 6);
}

// sRGB codes of linear light, from the quick root, equal those of RootOf's
// on a sweep and at every code's boundary.
TEST(Roots, SrgbOfLinearIsTheExactRootsCode) {
  auto exact = [](float linear) {
    double l = linear <= 0 ? 0.0 : linear >= 1 ? 1.0 : linear;
    double c = l <= 0.0031308 ? 12.92 * l : 1.055 * tools::RootOf(l * std::sqrt(std::sqrt(l)), 3) - 0.055;
    return static_cast<uint8_t>(std::lround(c * 255));
  };
  std::vector<float> values;
  for (int i = -10; i <= 1'000'010; ++i) {
    values.push_back(static_cast<float>(i) / 1e6f);
  }
  for (int code = 1; code < 255; ++code) {
    float boundary = static_cast<float>(std::pow(((code - 0.5) / 255 + 0.055) / 1.055, 2.4));
    for (int step = 0; step < 4; ++step) {
      values.push_back(boundary);
      values.push_back(std::nextafter(boundary, 0.0f));
      boundary = std::nextafter(boundary, 1.0f);
    }
  }
  for (float value : values) {
    ASSERT_EQ(tools::SrgbOfLinear(value), exact(value)) << value;
  }
}

}  // namespace
