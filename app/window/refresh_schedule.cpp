/*
 * Computes refresh times on an even grid, and gives up the claim of vsync when presents return too
 * fast.
 */
#include "app/window/refresh_schedule.h"

namespace app {

RefreshSchedule::RefreshSchedule(int hertz)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (hertz > 0 ? hertz : AssumedRefreshRate)))) {}

RefreshSchedule::Clock::time_point RefreshSchedule::Next(Clock::time_point now) {
  if (!phase_) phase_ = now;
  if (now < *phase_) return *phase_;
  // With phase 0 and period 10, now = 20 and now = 25 both give 3 periods, so 30.
  const auto periods = (now - *phase_) / period_ + 1;
  return *phase_ + periods * period_;
}

void VsyncCheck::PresentedBackToBack(RefreshSchedule::Clock::time_point when,
                                     RefreshSchedule::Clock::duration period) {
  if (!waits_ || counted_ > PresentsToJudge) return;
  if (counted_++ == 0) {
    first_ = when;
    return;
  }
  // The 31st present ends 30 intervals: at 60 Hz, less than 250 ms in all clears waits_ for good.
  if (counted_ > PresentsToJudge && (when - first_) < (counted_ - 1) * period / 2) waits_ = false;
}

}  // namespace app
