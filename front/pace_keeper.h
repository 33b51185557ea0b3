// Emulated time on the wall clock: dot t is due t / 25.175 MHz after the
// anchor, taken at the first question. When the wall clock has run ahead by
// more than MaximumLag, about two refreshes (the window was dragged, the
// machine was busy), the anchor moves up so that the show carries on smoothly
// instead of racing through the frames it missed.
#pragma once

#include <chrono>
#include <optional>

#include "pc/timing.h"

namespace front {

class PaceKeeper {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration MaximumLag = std::chrono::milliseconds(30);

  // At the adapter's own rate.
  PaceKeeper() = default;
  // One refresh of emulated time (359,200 dots) per `framePeriod` of wall
  // clock (--sync-to-display: the display's refresh period).
  explicit PaceKeeper(std::chrono::nanoseconds framePeriod) : framePeriod_(framePeriod) {}

  // The wall-clock time at which emulated time `time` is due.
  Clock::time_point DueTime(pc::Dots time, Clock::time_point now);
  // Anchors anew at the next question.
  void Restart() { anchor_.reset(); }

 private:
  std::chrono::nanoseconds WallTimeOf(pc::Dots time) const;

  std::optional<std::chrono::nanoseconds> framePeriod_;  // none: the adapter's
  std::optional<Clock::time_point> anchor_;
};

// The wall-clock length of `dots` of emulated time.
constexpr std::chrono::nanoseconds DotsToWallTime(pc::Dots dots) {
  // 10^9 / 25,175,000 = 40,000 / 1,007 nanoseconds per dot.
  return std::chrono::nanoseconds(dots * 40'000 / 1'007);
}

}  // namespace front
