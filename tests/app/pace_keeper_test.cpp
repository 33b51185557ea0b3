#include "app/run/pace_keeper.h"

#include <gtest/gtest.h>

namespace app {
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

}  // namespace
}  // namespace app
