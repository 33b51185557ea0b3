// Emulated time on the wall clock: dot t is due t / 25.175 MHz after the
// anchor, taken at the first question. When the wall clock has run ahead by
// more than MaximumLag, about two refreshes (the window was dragged, the
// machine was busy), the anchor moves up so that the show carries on smoothly
// instead of racing through the frames it missed.
#pragma once

#include <chrono>
#include <optional>

#include "pc/timing.h"

namespace app {

class PaceKeeper {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration MaximumLag = std::chrono::milliseconds(30);

  // The wall-clock time at which emulated time `time` is due.
  Clock::time_point DueTime(pc::Dots time, Clock::time_point now);

 private:
  std::optional<Clock::time_point> anchor_;
};

// The wall-clock length of `dots` of emulated time.
constexpr std::chrono::nanoseconds DotsToWallTime(pc::Dots dots) {
  // 10^9 / 25,175,000 = 40,000 / 1,007 nanoseconds per dot.
  return std::chrono::nanoseconds(dots * 40'000 / 1'007);
}

}  // namespace app
