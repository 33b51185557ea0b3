// The star generator, the table it fills, and where stars are drawn.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "program/scene/stars.h"
#include "tests/program/machine_fixture.h"

namespace {

TEST(NextRandom, FirstValuesFromSeedZero) {
  RandomSeed = 0;
  const uint16_t expected[] = {4681, 13458, 22747, 32100, 33269, 41607, 59033, 12060};
  for (uint16_t value : expected) {
    EXPECT_EQ(NextRandom(), value);
  }
  EXPECT_EQ(RandomSeed, 12060);
}

TEST(NextRandom, ReturnsToZeroAfter63331Steps) {
  RandomSeed = 0;
  uint32_t steps = 0;
  do {
    NextRandom();
    ++steps;
  } while (RandomSeed != 0 && steps < 70000);
  EXPECT_EQ(steps, 63331u);
}

TEST(BuildStarTable, BeginsWithTheAcceptedValues) {
  RandomSeed = 0;
  BuildStarTable();
  const uint16_t expected[] = {4681, 13458, 22747, 32100, 33269, 41607, 12060, 38956};
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(StarTable[n], expected[n]) << "star " << n;
  }
}

TEST(BuildStarTable, FactsOfTheWholeTable) {
  // Count steps and rejections by replaying the generator.
  RandomSeed = 0;
  int steps = 0;
  int rejected = 0;
  for (int stored = 0; stored < StarCount;) {
    ++steps;
    if (NextRandom() > StarOffsetLimit) {
      ++rejected;
    } else {
      ++stored;
    }
  }
  EXPECT_EQ(steps, 3658);
  EXPECT_EQ(rejected, 1258);

  RandomSeed = 0;
  BuildStarTable();
  EXPECT_EQ(RandomSeed, 33446);
  std::vector<uint16_t> values(StarTable, StarTable + StarCount);
  EXPECT_EQ(std::set<uint16_t>(values.begin(), values.end()).size(), size_t{StarCount});
  EXPECT_EQ(*std::min_element(values.begin(), values.end()), 102);
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), 43181);
}

TEST(DrawStars, DrawsOnlyOnEmptyPixelsInItsPlanesColour) {
  test::UnchainedMachine machine;
  RandomSeed = 0;
  BuildStarTable();
  // Cover star 0 (offset 4681, plane 0) and star 4 (33269, plane 1) with
  // picture pixels; leave star 3 (32100, plane 0) and star 5 (41607, plane 2).
  machine.PutPixel(0, 4681, 7);
  machine.PutPixel(1, 33269, 9);
  // The same offset on another plane does not hide a star.
  machine.PutPixel(1, 32100, 5);
  DrawStars();
  EXPECT_EQ(machine.Pixel(0, 4681), 7);
  EXPECT_EQ(machine.Pixel(1, 33269), 9);
  EXPECT_EQ(machine.Pixel(0, 32100), 255);
  EXPECT_EQ(machine.Pixel(1, 32100), 5);
  EXPECT_EQ(machine.Pixel(2, 41607), 251);
  EXPECT_EQ(machine.Pixel(1, 13458), 253);

  int drawn = 0;
  for (int n = 0; n < StarCount; ++n) {
    uint8_t plane = static_cast<uint8_t>(n % 3);
    uint8_t pixel = machine.Pixel(plane, StarTable[n]);
    if (pixel == StarColours[plane]) {
      ++drawn;
    }
  }
  EXPECT_EQ(drawn, StarCount - 2);
  // Plane 3 gets no stars.
  for (int n = 0; n < StarCount; ++n) {
    EXPECT_EQ(machine.Pixel(3, StarTable[n]), 0) << "star " << n;
  }
}

}  // namespace
