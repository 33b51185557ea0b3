// The switch-off in mode 13h: what every refresh shows, how many refreshes
// it takes, and that nothing past the screen is written.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "pc/timing.h"
#include "program/show/leave.h"
#include "tests/program/machine_fixture.h"

namespace {

constexpr int Width = 320;

class Frames : public pc::Observer {
 public:
  void OnRetraceStart(uint64_t) override { ++retraces; }
  void OnFrame(const pc::Frame& frame) override { frames.push_back(frame); }
  std::vector<pc::Frame> frames;
  int retraces = 0;
};

// The screen expected after band steps 0..c: rows 0..4c+3 and 196-4c..199 dark.
bool ShowsBands(const pc::Frame& frame, int c) {
  for (int y = 0; y < 200; ++y) {
    bool dark = y <= 4 * c + 3 || y >= 196 - 4 * c;
    for (int x = 0; x < Width; ++x) {
      if (frame.pixels[Width * y + x] != (dark ? 0 : 255)) {
        return false;
      }
    }
  }
  return true;
}

// The screen expected with columns first..last of row 100 lit, all else dark.
bool ShowsLine(const pc::Frame& frame, int first, int last) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < Width; ++x) {
      bool lit = y == 100 && x >= first && x <= last;
      if (frame.pixels[Width * y + x] != (lit ? 255 : 0)) {
        return false;
      }
    }
  }
  return true;
}

TEST(SwitchOff, EveryRefreshShowsItsStepAndNothingPastTheScreenIsWritten) {
  test::BoundMachine machine;
  pc::SetVideoMode(vga::Mode13h);
  for (uint32_t o = 64000; o < 65536; ++o) {
    machine.machine().WriteByte(vga::GraphicsSegment, static_cast<uint16_t>(o), 0x77);
  }
  Frames seen;
  machine.machine().SetObserver(&seen);
  SwitchOff();
  // Run on to the composition of the refresh whose retrace the last wait found.
  machine.machine().Advance(pc::DotsPerFrame - pc::RetraceStartInFrame);
  machine.machine().SetObserver(nullptr);

  // Find the first refresh that shows the bands: all that comes before it
  // shows the unsynchronised fill.
  size_t first = 0;
  while (first < seen.frames.size() && !ShowsBands(seen.frames[first], 1)) {
    ++first;
  }
  ASSERT_LT(first, seen.frames.size());
  std::vector<pc::Frame> effect(seen.frames.begin() + static_cast<long>(first), seen.frames.end());
  // Each wait found a retrace of its own: 75 refreshes from the first band
  // frame on. The writes after a wait land before the refresh is composed,
  // 37 lines after the retrace began, so refresh j shows step j + 1 already.
  ASSERT_EQ(effect.size(), 75u);
  for (int j = 0; j < 30; ++j) {
    EXPECT_TRUE(ShowsBands(effect[j], std::min(j + 1, 24))) << "refresh " << j;
  }
  EXPECT_TRUE(ShowsLine(effect[30], 0, 319)) << "the whole line for one refresh";
  for (int m = 0; m < 41; ++m) {
    int k = 4 * m;
    EXPECT_TRUE(ShowsLine(effect[31 + m], k + 4, 315 - k)) << "line step k = " << k;
  }
  for (int j = 72; j < 75; ++j) {
    EXPECT_TRUE(ShowsLine(effect[j], 1, 0)) << "closing refresh " << j;
  }
  for (const pc::Frame& frame : seen.frames) {
    EXPECT_EQ(frame.mode, pc::DisplayMode::Mode13h);
  }
  for (uint32_t o = 64000; o < 65536; ++o) {
    ASSERT_EQ(machine.machine().ReadByte(vga::GraphicsSegment, static_cast<uint16_t>(o)), 0x77)
        << "offset " << o;
  }
}

TEST(CollapseBands, EachBandStepOutlastsThePulseAndTakesARefreshOfItsOwn) {
  // Started at a retrace start, the 31 steps end at the start of the 31st
  // retrace after it: no step's wait finds the previous step's retrace.
  test::BoundMachine machine;
  pc::SetVideoMode(vga::Mode13h);
  WaitRetraceStart();
  pc::Dots start = machine.machine().Now();
  CollapseBands();
  pc::Dots elapsed = machine.machine().Now() - start;
  EXPECT_GE(elapsed + 100, 31 * pc::DotsPerFrame);
  EXPECT_LT(elapsed, 31 * pc::DotsPerFrame + 1000);
}

TEST(ShowEndScreen, WritesTwentyTwoLineFeedsAndCopiesTheScreen) {
  test::BoundMachine machine;
  std::string output;
  class Dos : public pc::Observer {
   public:
    explicit Dos(std::string& out) : out_(out) {}
    void OnDosOutput(uint8_t c) override { out_.push_back(static_cast<char>(c)); }

   private:
    std::string& out_;
  } dos(output);
  machine.machine().SetObserver(&dos);
  pc::SetVideoMode(vga::Mode03h);
  ShowEndScreen();
  machine.machine().SetObserver(nullptr);
  EXPECT_EQ(output, std::string(22, '\n'));
  pc::Frame frame;
  machine.machine().ComposeNow(frame);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Text03h);
  EXPECT_EQ(frame.cursorRow, 22);
  EXPECT_EQ(frame.cursorColumn, 0);
  EXPECT_EQ(std::memcmp(frame.text.data(), EndScreen, 4000), 0);
}

}  // namespace
