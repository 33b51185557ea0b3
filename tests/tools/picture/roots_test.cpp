// The colour conversions' own roots: exact where the root is exact, the
// sign kept, and within a few units in the last place of the double root
// everywhere else, so that rounding to float gives the correctly rounded
// float root (what the page and the host must both get).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tools/picture/colour/roots.h"

namespace {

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
  uint32_t bits;
  float start = 1e-6f;
  std::memcpy(&bits, &start, sizeof bits);
  for (int i = 0; i < 200000; ++i, bits += 997) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (value > 2) {
      break;
    }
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

}  // namespace
