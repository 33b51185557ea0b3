#include "front/pace_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace front {
namespace {

using namespace std::chrono_literals;
using Clock = PaceKeeper::Clock;

TEST(PaceKeeper, DotsRunAtTheDotClock) {
  EXPECT_EQ(DotsToWallTime(25'175'000), 1s);
  // One refresh of 359,200 dots: 1 / 70.086 Hz.
  EXPECT_NEAR(std::chrono::duration<double>(DotsToWallTime(pc::DotsPerFrame)).count(),
              1.0 / pc::RefreshHz, 1e-9);
}

TEST(PaceKeeper, AnchorsAtTheFirstQuestionAndKeepsTheDotClock) {
  PaceKeeper pace;
  const Clock::time_point start{};
  const pc::Dots firstTime = 5 * pc::DotsPerFrame;
  EXPECT_EQ(pace.DueTime(firstTime, start + 1s), start + 1s);
  // 70 refreshes later in emulated time: due 70 / 70.086 s later, whatever the wall clock says.
  const auto due = pace.DueTime(firstTime + 70 * pc::DotsPerFrame, start + 1s + 10ms);
  EXPECT_NEAR(std::chrono::duration<double>(due - (start + 1s)).count(), 70.0 / pc::RefreshHz, 1e-9);
}

TEST(PaceKeeper, FarBehindTheWallClockItMovesTheAnchorInsteadOfRacing) {
  PaceKeeper pace;
  const Clock::time_point start{};
  pace.DueTime(0, start);
  // A stall of two seconds: the next frame is due at once...
  const Clock::time_point late = start + 2s;
  EXPECT_EQ(pace.DueTime(pc::DotsPerFrame, late), late);
  // ...and the one after it one refresh later, not at once.
  const auto next = pace.DueTime(2 * pc::DotsPerFrame, late);
  EXPECT_NEAR(std::chrono::duration<double>(next - late).count(), 1.0 / pc::RefreshHz, 1e-9);
  // A small lag is caught up, not forgiven.
  PaceKeeper steady;
  steady.DueTime(0, start);
  EXPECT_EQ(steady.DueTime(pc::DotsPerFrame, start + 20ms),
            start + std::chrono::duration_cast<Clock::duration>(DotsToWallTime(pc::DotsPerFrame)));
}

// A real-time run on an injected clock: each frame waits until it is due, as
// the window sleeps, then costs `work(frame)` of wall-clock time. Returns the
// time each frame began.
std::vector<Clock::time_point> PacedRun(PaceKeeper& pace, int frames,
                                        const std::function<Clock::duration(int)>& work) {
  std::vector<Clock::time_point> starts;
  Clock::time_point now{};
  for (int frame = 0; frame < frames; ++frame) {
    now = std::max(now, pace.DueTime(pc::Dots(frame) * pc::DotsPerFrame, now));
    starts.push_back(now);
    now += work(frame);
  }
  return starts;
}

double FramesPerSecond(const std::vector<Clock::time_point>& starts) {
  return double(starts.size() - 1) / std::chrono::duration<double>(starts.back() - starts.front()).count();
}

Clock::duration ShortestInterval(const std::vector<Clock::time_point>& starts, size_t from) {
  Clock::duration shortest = Clock::duration::max();
  for (size_t i = from + 1; i < starts.size(); ++i) shortest = std::min(shortest, starts[i] - starts[i - 1]);
  return shortest;
}

// What the window's pace comes to over ten seconds, whatever the machine's
// load does to single frames: the claims a run against the real clock could
// only measure.
TEST(PaceKeeper, HoldsTheRefreshRateOverARun) {
  struct Case {
    const char* name;
    std::function<Clock::duration(int)> work;
  };
  const Case cases[] = {
      {"an idle machine", [](int) { return 1ms; }},
      // Every tenth frame late by more than a refresh, but less than the lag
      // that is forgiven: caught up, so no frame is lost over the run.
      {"a busy machine", [](int frame) { return frame % 10 == 0 ? 25ms : 1ms; }},
      // A key flood: each frame a little longer, all still within a refresh.
      {"a flood of keys", [](int frame) { return 2ms + std::chrono::microseconds(frame % 7 * 1000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaceKeeper pace;
    const auto starts = PacedRun(pace, 701, c.work);
    EXPECT_NEAR(FramesPerSecond(starts), pc::RefreshHz, 1e-6);
  }
}

TEST(PaceKeeper, AfterAStallItCarriesOnAtTheRefreshRateWithoutRacing) {
  const auto period = std::chrono::duration_cast<Clock::duration>(DotsToWallTime(pc::DotsPerFrame));
  PaceKeeper pace;
  // Frame 140 takes three seconds (the machine stopped, the window was dragged).
  const auto starts = PacedRun(pace, 700, [](int frame) { return frame == 140 ? 3s : 1ms; });
  EXPECT_EQ(starts[141] - starts[140], 3s) << "the next frame at once";
  EXPECT_GE(ShortestInterval(starts, 141), period - 1ns) << "no burst of the frames missed";
  const std::vector<Clock::time_point> after(starts.begin() + 141, starts.end());
  EXPECT_NEAR(FramesPerSecond(after), pc::RefreshHz, 1e-6);
}

TEST(PaceKeeper, SyncedToTheDisplayItRunsAtTheDisplaysRate) {
  for (const int hz : {60, 75, 144}) {
    SCOPED_TRACE(hz);
    PaceKeeper pace(std::chrono::nanoseconds(1'000'000'000 / hz));
    const auto starts = PacedRun(pace, 600, [](int) { return 2ms; });
    EXPECT_NEAR(FramesPerSecond(starts), hz, hz * 1e-6);
  }
}

}  // namespace
}  // namespace front
