// The show with an end screen that has iCE colours: the way out turns
// blinking off through the BIOS before the end screen is shown, and nothing
// else of the leave changes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "content/content.h"
#include "tests/program/show_run.h"

namespace {

std::vector<uint8_t> Expected() {
  std::ifstream in(BBSAD_ICE_SCREEN_EXPECTED, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(IceEndScreen, TheContentCarriesTheSetting) {
  EXPECT_EQ(EndScreenIceColours, 1);
  ASSERT_EQ(Expected().size(), 4000u);
  EXPECT_EQ(std::memcmp(EndScreen, Expected().data(), 4000), 0);
}

TEST(IceEndScreen, TheLeaveTurnsBlinkingOffAndShowsTheScreen) {
  test::ShowRun run = test::RunWholeShow({{0}, 0, false, {}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.dosOutput, std::string(22, '\n'));
  EXPECT_EQ(std::memcmp(run.textMemory.data(), Expected().data(), 4000), 0);
  EXPECT_EQ(run.cursorRow, 22);
  EXPECT_EQ(run.frames.back().mode, pc::DisplayMode::Text03h);
  EXPECT_FALSE(run.textBlink) << "bit 7 is a bright background";
  size_t withBitSeven = 0;
  for (size_t at = 1; at < 4000; at += 2) {
    withBitSeven += run.textMemory[at] >> 7;
  }
  EXPECT_GT(withBitSeven, 100u) << "the piece has bright backgrounds to show";
}

}  // namespace
