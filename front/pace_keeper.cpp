/*
 * Turns dots into a duration, by the adapter's clock or a given refresh period, and adds it to an
 * anchor that DueTime sets and shifts.
 */
#include "front/pace_keeper.h"

namespace front {

std::chrono::nanoseconds PaceKeeper::WallTimeOf(pc::Dots time) const {
  if (!framePeriod_) return DotsToWallTime(time);
  const pc::Dots frames = time / pc::DotsPerFrame;
  const pc::Dots rest = time % pc::DotsPerFrame;
  return *framePeriod_ * int64_t(frames) + *framePeriod_ * int64_t(rest) / int64_t(pc::DotsPerFrame);
}

PaceKeeper::Clock::time_point PaceKeeper::DueTime(pc::Dots time, Clock::time_point now) {
  const auto sinceStart = std::chrono::duration_cast<Clock::duration>(WallTimeOf(time));
  // Set back by `time`, so that the first answer is `now` itself.
  if (!anchor_) anchor_ = now - sinceStart;
  const Clock::time_point due = *anchor_ + sinceStart;
  if (now - due > MaximumLag) {
    *anchor_ += now - due;
    return now;
  }
  return due;
}

}  // namespace front
