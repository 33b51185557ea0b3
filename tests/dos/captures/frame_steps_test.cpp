// The check of captured frames that the DOSBox refresh test and
// bench/dos_cycles.sh rely on, on small made-up shows: a window over a
// picture of random colours, moved and recoloured frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/dos/captures/frame_steps.h"

namespace {

// Capture does not check its bounds: a window of 16 x 8 stays inside the picture only for x from 0
// to 24 and y from 0 to 4.
constexpr int PictureWidth = 40;
constexpr int PictureHeight = 12;
constexpr int WindowWidth = 16;
constexpr int WindowHeight = 8;
constexpr int FullStep = 6;  // the fade from black in six steps

enum class Colours { Full, FromBlack, Halfway, White, Black };

// One frame of a made-up show: the window's top-left corner and its colours.
struct Shot {
  int x;
  int y;
  Colours colours = Colours::Full;
  int fadeStep = FullStep;  // FromBlack: 1 .. FullStep - 1
};

// The fixed seed gives the same picture on each run. The index comes from bit 16 upwards, because
// the low bits of such a generator repeat after a few steps, and a repeating picture could fit
// more than one move.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> indices(PictureWidth * PictureHeight);
  uint32_t seed = 12345;
  for (uint8_t& index : indices) {
    seed = seed * 1103515245 + 12345;
    index = static_cast<uint8_t>((seed >> 16) % 16);
  }
  return indices;
}

// Red rises by 13 for each index (40 to 235), so the 16 colours stay distinct at full strength, in
// each fade step and halfway to white, and a recolouring is one to one. Index 0 has red 40 at
// full, 6 in fade step 1 and 147 halfway.
uint8_t Component(int index, int which, const Shot& shot) {
  int full = which == 0 ? 40 + 13 * index : which == 1 ? 200 - 9 * index : 40 + (37 * index) % 200;
  switch (shot.colours) {
    case Colours::Full:
      return static_cast<uint8_t>(full);
    case Colours::FromBlack:
      return static_cast<uint8_t>(full * shot.fadeStep / FullStep);
    case Colours::Halfway:
      return static_cast<uint8_t>((255 + full) / 2);
    case Colours::White:
      return 255;
    case Colours::Black:
      return 0;
  }
  return 0;
}

dos_test::RgbFrame Capture(const Shot& shot) {
  // Built once and shared by all shots, so that two overlapping windows show the same pixels.
  static const std::vector<uint8_t> picture = Picture();
  dos_test::RgbFrame frame;
  frame.width = WindowWidth;
  frame.height = WindowHeight;
  for (int y = 0; y < WindowHeight; ++y) {
    for (int x = 0; x < WindowWidth; ++x) {
      int index = picture[(shot.y + y) * PictureWidth + shot.x + x];
      for (int which = 0; which < 3; ++which) {
        frame.rgb.push_back(Component(index, which, shot));
      }
    }
  }
  return frame;
}

struct StepCase {
  const char* name;
  std::vector<Shot> shots;
  bool passed;
  int steps;
  int repeated;
  int other;
  int turns;
  bool leave;
  int leaveAfter;
  std::vector<int> unmoved;
};

// Both ends are included, in either direction: Sweep(11, 8) gives 11, 10, 9, 8. A sweep joined to
// another must start one pixel on, or the shared position becomes a repeated frame.
std::vector<Shot> Sweep(int from, int to, int y = 0) {
  std::vector<Shot> shots;
  for (int x = from; from <= to ? x <= to : x >= to; x += from <= to ? 1 : -1) {
    shots.push_back({x, y});
  }
  return shots;
}

std::vector<Shot> Joined(std::vector<std::vector<Shot>> parts) {
  std::vector<Shot> shots;
  for (const auto& part : parts) {
    shots.insert(shots.end(), part.begin(), part.end());
  }
  return shots;
}

// The window moves one pixel in each of these frames too, so only the changing colours keep them
// from counting as steps.
const std::vector<Shot> FadeFromBlack = {{0, 0, Colours::FromBlack, 1},
                                         {1, 0, Colours::FromBlack, 2},
                                         {2, 0, Colours::FromBlack, 3},
                                         {3, 0, Colours::FromBlack, 4},
                                         {4, 0, Colours::FromBlack, 5}};

// The first frame has nothing to be compared with, so Sweep(0, 3) makes three steps. In the
// last-turn case, 0 to 6 gives 6 steps, 5 to 2 gives 4 and the halfway frame 1, 11 in all; the
// step to 5 is the turn, so 4, 3, 2 and the halfway frame make leaveAfter 4. A halfway frame shown
// twice counts as other, not repeated, because after the leave's first step only a frame of one
// colour is accepted. The still picture never leaves the start phase, so its frames are skipped
// rather than repeated.
const StepCase StepCases[] = {
    {"the fade from black is skipped, a sweep and a turn pass",
     Joined({FadeFromBlack, Sweep(5, 12), Sweep(11, 8)}), true, 11, 0, 0, 1, false, 0, {}},
    {"a window that also moves a row passes",
     Joined({Sweep(0, 2), {{3, 1}, {4, 1}, {5, 2}, {6, 1}}}), true, 6, 0, 0, 0, false, 0, {}},
    {"a repeated frame is a missed refresh",
     Joined({Sweep(0, 3), Sweep(3, 5)}), false, 5, 1, 0, 0, false, 0, {5}},
    {"a two-pixel jump is a missed refresh",
     Joined({Sweep(0, 2), Sweep(4, 5)}), false, 3, 0, 1, 0, false, 0, {4}},
    {"the fade to white ends the check; the black frames after it are not checked",
     Joined({Sweep(0, 4),
             {{5, 0, Colours::Halfway}, {6, 0, Colours::White}, {7, 0, Colours::Black},
              {8, 0, Colours::Black}}}),
     true, 5, 0, 0, 0, true, 5, {}},
    {"the fade to white counted from the last turn",
     Joined({Sweep(0, 6), Sweep(5, 2), {{1, 0, Colours::Halfway}, {0, 0, Colours::White}}}),
     true, 11, 0, 0, 1, true, 4, {}},
    {"a halfway frame shown twice is a missed refresh",
     Joined({Sweep(0, 4), {{5, 0, Colours::Halfway}, {5, 0, Colours::Halfway}}}), false, 5, 0,
     1, 0, true, 5, {7}},
    {"recoloured in the middle of a sweep, and not white next: a failure",
     Joined({Sweep(0, 4), {{5, 0, Colours::Halfway}, {6, 0}, {7, 0}}}), false, 5, 0, 1, 0,
     true, 5, {7}},
    {"a still picture has no step", {{3, 0}, {3, 0}, {3, 0}, {3, 0}}, false, 0, 0, 0, 0, false,
     0, {}},
};

TEST(FrameSteps, TellsMissedRefreshesFromOneStepPerFrame) {
  for (const StepCase& c : StepCases) {
    // A new checker for each case, since its phase, direction and previous frame carry over
    // between calls of Add.
    dos_test::FrameSteps steps;
    for (const Shot& shot : c.shots) {
      steps.Add(Capture(shot));
    }
    const dos_test::StepTally& t = steps.tally();
    EXPECT_EQ(steps.Passed(), c.passed) << c.name;
    EXPECT_EQ(t.frames, static_cast<int>(c.shots.size())) << c.name;
    EXPECT_EQ(t.steps, c.steps) << c.name;
    EXPECT_EQ(t.repeated, c.repeated) << c.name;
    EXPECT_EQ(t.other, c.other) << c.name;
    EXPECT_EQ(t.turns, c.turns) << c.name;
    EXPECT_EQ(t.leave, c.leave) << c.name;
    EXPECT_EQ(t.leaveAfter, c.leaveAfter) << c.name;
    EXPECT_EQ(t.unmoved, c.unmoved) << c.name;
  }
}

}  // namespace
