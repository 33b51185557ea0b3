// The check of the leave's frames that the DOSBox leave test relies on, on
// made-up leaves: a switch-off of 75 distinct black-and-white frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/dos/captures/leave_frames.h"

namespace {

using dos_test::SixBitPicture;

SixBitPicture Filled(uint8_t level) {
  SixBitPicture picture;
  picture.rgb.assign(3 * SixBitPicture::Width * SixBitPicture::Height, level);
  return picture;
}

// Refresh j of the made-up switch-off: white rows from j to 199 - j / 2 (every
// frame different); j = 0 is the torn fill, white above row 60.
SixBitPicture SwitchOff(int j) {
  SixBitPicture picture = Filled(0);
  int first = j == 0 ? 0 : j, last = j == 0 ? 59 : 199 - j / 2;
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < SixBitPicture::Width; ++x) {
      uint8_t* p = &picture.rgb[3 * (SixBitPicture::Width * y + x)];
      p[0] = p[1] = p[2] = 63;
    }
  }
  return picture;
}

SixBitPicture Grey() { return Filled(20); }

// The host: a show frame, the white one, two black mode-set refreshes, the
// switch-off (its first refresh, the fill, drawn differently from DOSBox's).
std::vector<SixBitPicture> Host() {
  std::vector<SixBitPicture> frames = {Grey(), Filled(63), Filled(0), Filled(0), Filled(0)};
  for (int j = 1; j < dos_test::SwitchOffRefreshes; ++j) {
    frames.push_back(SwitchOff(j));
  }
  return frames;
}

std::vector<SixBitPicture> Capture() {
  std::vector<SixBitPicture> frames = {Grey(), Grey(), Filled(63)};
  for (int j = 0; j < dos_test::SwitchOffRefreshes; ++j) {
    frames.push_back(SwitchOff(j));
  }
  return frames;
}

constexpr size_t FirstSwitchOff = 3;  // in Capture()

TEST(LeaveFrames, TheSwitchOffRightAfterTheWhiteFramePasses) {
  dos_test::LeaveVerdict verdict = dos_test::CheckLeave(Host(), Capture());
  EXPECT_TRUE(verdict.passed) << verdict.problem;
  EXPECT_EQ(verdict.refreshes, 76);
  EXPECT_EQ(verdict.garbled, 0);
}

TEST(LeaveFrames, OneSpoiltFrameBetweenGoodOnesIsCountedNotFailed) {
  std::vector<SixBitPicture> capture = Capture();
  SixBitPicture spoilt = Filled(0);
  for (size_t i = 0; i < spoilt.rgb.size(); i += 48) {
    spoilt.rgb[i] = spoilt.rgb[i + 1] = spoilt.rgb[i + 2] = 63;
  }
  capture[FirstSwitchOff + 5] = spoilt;
  dos_test::LeaveVerdict verdict = dos_test::CheckLeave(Host(), capture);
  EXPECT_TRUE(verdict.passed) << verdict.problem;
  EXPECT_EQ(verdict.garbled, 1);
}

TEST(LeaveFrames, EachFaultFails) {
  const struct {
    const char* name;
    void (*spoil)(std::vector<SixBitPicture>&);
  } cases[] = {
      {"a refresh missed", [](auto& c) { c.erase(c.begin() + FirstSwitchOff + 10); }},
      {"a refresh repeated, the last one lost",
       [](auto& c) { c.insert(c.begin() + FirstSwitchOff + 10, c[FirstSwitchOff + 10]); c.pop_back(); }},
      {"a refresh added for the fill", [](auto& c) { c.insert(c.begin() + FirstSwitchOff, Filled(0)); }},
      {"colour 255 black",
       [](auto& c) { for (size_t i = FirstSwitchOff; i < c.size(); ++i) c[i] = Filled(0); }},
      {"a frame of another refresh in place of one",
       [](auto& c) { c[FirstSwitchOff + 5] = c[FirstSwitchOff + 6]; }},
      {"two frames in a row wrong",
       [](auto& c) { c[FirstSwitchOff + 5] = Grey(); c[FirstSwitchOff + 6] = Grey(); }},
      {"the fill's refresh in another colour", [](auto& c) { c[FirstSwitchOff] = Grey(); }},
      {"no white frame", [](auto& c) { c.erase(c.begin() + FirstSwitchOff - 1); }},
  };
  for (const auto& c : cases) {
    std::vector<SixBitPicture> capture = Capture();
    c.spoil(capture);
    dos_test::LeaveVerdict verdict = dos_test::CheckLeave(Host(), capture);
    EXPECT_FALSE(verdict.passed) << c.name;
    EXPECT_FALSE(verdict.problem.empty()) << c.name;
  }
}

}  // namespace
