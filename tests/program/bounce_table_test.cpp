// BounceTable against its rule and the rows it is known by.
#include <cmath>

#include <gtest/gtest.h>

#include "content/bounce_table.h"

namespace {

TEST(BounceTable, EveryEntryFollowsTheRule) {
  for (int i = 0; i < 320; ++i) {
    // Adding 0.5 before the floor rounds to the nearest whole number: entry 40 is 70 sin(pi/8) =
    // 26.79, so 27.
    int expected = static_cast<int>(std::floor(70 * std::sin(M_PI * i / 320) + 0.5));
    EXPECT_EQ(BounceTable[static_cast<uint16_t>(i)], expected) << "entry " << i;
  }
}

TEST(BounceTable, KnownRows) {
  struct Row {
    int index;
    int entry;
  };
  const Row rows[] = {{0, 0},    {1, 1},    {2, 1},    {3, 2},    {4, 3},    {10, 7},   {20, 14},
                      {40, 27},  {80, 49},  {120, 65}, {147, 69}, {148, 70}, {160, 70}, {172, 70},
                      {173, 69}, {200, 65}, {240, 49}, {280, 27}, {300, 14}, {317, 2},  {318, 1},
                      {319, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(BounceTable[static_cast<uint16_t>(row.index)], row.entry) << "entry " << row.index;
  }
}

// Entries 148 to 172 round up to 70: entry 148 is about 69.51, while entry 147 is about 69.43 and
// gives 69.
TEST(BounceTable, HoldsSeventyForTwentyFiveEntriesAndIsSymmetric) {
  int seventies = 0;
  for (uint16_t i = 0; i < 320; ++i) {
    seventies += BounceTable[i] == 70;
  }
  EXPECT_EQ(seventies, 25);
  // Starts at 1 because entry 0 would pair with index 320, one past the last entry; entry 160
  // pairs with itself.
  for (uint16_t i = 1; i < 320; ++i) {
    EXPECT_EQ(BounceTable[i], BounceTable[static_cast<uint16_t>(320 - i)]) << "entry " << i;
  }
}

}  // namespace
