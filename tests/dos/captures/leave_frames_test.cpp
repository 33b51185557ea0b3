// The check of the leave's frames that the DOSBox leave test relies on, on
// made-up leaves: two black mode-set refreshes, two of the screen fill, and a
// switch-off of 74 distinct black-and-white frames.
#include <gtest/gtest.h>

#include <algorithm>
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

void Whiten(SixBitPicture& picture, int first, int last) {
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < SixBitPicture::Width; ++x) {
      uint8_t* p = &picture.rgb[3 * (SixBitPicture::Width * y + x)];
      p[0] = p[1] = p[2] = 63;
    }
  }
}

// Refresh j of the made-up switch-off: white rows from j to 199 - j / 2 (every
// frame different).
SixBitPicture SwitchOff(int j) {
  SixBitPicture picture = Filled(0);
  Whiten(picture, j, 199 - j / 2);
  return picture;
}

// The screen fill as the host shows it: rows 0 to `rows` - 1 white.
SixBitPicture Fill(int rows) {
  SixBitPicture picture = Filled(0);
  Whiten(picture, 0, rows - 1);
  return picture;
}

SixBitPicture Grey() { return Filled(20); }

// The host: a show frame, the white one, two black mode-set refreshes, two
// of the screen fill, the switch-off's refreshes to the last before text mode.
std::vector<SixBitPicture> Host() {
  SixBitPicture partRow = Fill(22);  // composed in the middle of row 22
  std::fill_n(&partRow.rgb[3 * SixBitPicture::Width * 22], 3 * 220, uint8_t{63});
  std::vector<SixBitPicture> frames = {Grey(), Filled(63), Filled(0), Filled(0), partRow, Fill(135)};
  for (int j = 1; j < dos_test::SwitchOffRefreshes; ++j) {
    frames.push_back(SwitchOff(j));
  }
  return frames;
}

// DOSBox: the fill torn otherwise (drawn in parts: rows 0..47 and 50..69
// white in the first, all of it in the second), and the refresh of the mode
// 03h set after the host's last, black.
std::vector<SixBitPicture> Capture() {
  SixBitPicture torn = Fill(48);
  Whiten(torn, 50, 69);
  std::vector<SixBitPicture> frames = {Grey(), Grey(), Filled(63), Filled(0), Filled(0), torn, Filled(63)};
  for (int j = 1; j < dos_test::SwitchOffRefreshes; ++j) {
    frames.push_back(SwitchOff(j));
  }
  frames.push_back(Filled(0));
  return frames;
}

constexpr size_t FirstBlack = 3;      // in Capture()
constexpr size_t FirstFill = 5;
constexpr size_t FirstSwitchOff = 7;

TEST(LeaveFrames, TheHostsRefreshesInOrderPass) {
  dos_test::LeaveVerdict verdict = dos_test::CheckLeave(Host(), Capture());
  EXPECT_TRUE(verdict.passed) << verdict.problem;
  EXPECT_EQ(verdict.refreshes, 79);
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

TEST(LeaveFrames, AFillFrameSpoiltBelowItsFirstPartIsCountedNotFailed) {
  std::vector<SixBitPicture> capture = Capture();
  SixBitPicture spoilt = Fill(50);  // below: every fourth pixel white
  for (size_t n = SixBitPicture::Width * 50; n < spoilt.rgb.size() / 3; n += 4) {
    spoilt.rgb[3 * n] = spoilt.rgb[3 * n + 1] = spoilt.rgb[3 * n + 2] = 63;
  }
  capture[FirstFill + 1] = spoilt;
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
      {"the mode set's refreshes missed, as a fast BIOS has it",
       [](auto& c) { c.erase(c.begin() + FirstBlack, c.begin() + FirstBlack + 2); }},
      {"the fill in one refresh, the switch-off a refresh early",
       [](auto& c) { c.erase(c.begin() + FirstFill); }},
      {"a fill frame with a pixel of another colour",
       [](auto& c) { c[FirstFill] = Fill(60); c[FirstFill].rgb[3 * SixBitPicture::Width * 70] = 20; }},
      {"less of the fill than the host shows", [](auto& c) { c[FirstFill] = Fill(10); }},
      {"the fill's second refresh losing rows of its first", [](auto& c) { c[FirstFill + 1] = Fill(40); }},
      {"no refresh of the mode 03h set", [](auto& c) { c.pop_back(); }},
      {"the mode 03h set's refresh not black", [](auto& c) { c.back() = SwitchOff(74); }},
      {"colour 255 black",
       [](auto& c) { for (size_t i = FirstFill; i < c.size(); ++i) c[i] = Filled(0); }},
      {"a frame of another refresh in place of one",
       [](auto& c) { c[FirstSwitchOff + 5] = c[FirstSwitchOff + 6]; }},
      {"two frames in a row wrong",
       [](auto& c) { c[FirstSwitchOff + 5] = Grey(); c[FirstSwitchOff + 6] = Grey(); }},
      {"the fill's refresh in another colour", [](auto& c) { c[FirstFill] = Grey(); }},
      {"no white frame", [](auto& c) { c.erase(c.begin() + FirstBlack - 1); }},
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
