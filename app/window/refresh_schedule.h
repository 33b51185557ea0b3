// The display's refreshes on the wall clock, for presenting at each one:
// a grid at the display's rate, its phase taken from presents that waited
// for a refresh (vsync) and otherwise from the first question.
#pragma once

#include <chrono>
#include <optional>

namespace app {

// A display that does not tell its rate is taken to run at this.
inline constexpr int AssumedRefreshRate = 60;

class RefreshSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  // `hertz` as the display reports it (0: unknown).
  explicit RefreshSchedule(int hertz);

  Clock::duration period() const { return period_; }
  // The first refresh strictly after `now`.
  Clock::time_point Next(Clock::time_point now);
  // A present that waited for the display returned at `when`: a refresh.
  void RefreshAt(Clock::time_point when) { phase_ = when; }

 private:
  Clock::duration period_;
  std::optional<Clock::time_point> phase_;
};

// Whether presents really wait for the display: a driver may accept vsync
// and still return at once (a virtual X server). Presents made back to
// back that come faster than half the display's rate do not wait.
class VsyncCheck {
 public:
  static constexpr int PresentsToJudge = 30;

  explicit VsyncCheck(bool claimed) : waits_(claimed) {}
  bool waits() const { return waits_; }
  // A present made right after the one before returned at `when`.
  void PresentedBackToBack(RefreshSchedule::Clock::time_point when,
                           RefreshSchedule::Clock::duration period);

 private:
  bool waits_;
  int counted_ = 0;
  RefreshSchedule::Clock::time_point first_{};
};

}  // namespace app
