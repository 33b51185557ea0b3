/*
 * Turns emulated dots into wall-clock deadlines measured from one anchor.
 */
#include "app/pace_keeper.h"

namespace app {

PaceKeeper::Clock::time_point PaceKeeper::DueTime(pc::Dots time, Clock::time_point now) {
  const auto sinceStart = std::chrono::duration_cast<Clock::duration>(DotsToWallTime(time));
  if (!anchor_) anchor_ = now - sinceStart;
  const Clock::time_point due = *anchor_ + sinceStart;
  // A call 50 ms late moves the anchor 50 ms later.
  if (now - due > MaximumLag) {
    *anchor_ += now - due;
    return now;
  }
  return due;
}

}  // namespace app
