// When the recorded frames are shown in a GIF. Browsers stretch delays
// below 2/100 s, so the GIF cannot run at the adapter's 70.086 Hz: it shows
// a picture at every second centisecond (50 a second), the frame that is on
// screen at that moment, and drops the frames in between. Every delay is
// then 2 centiseconds (more where pictures repeat), and their running total
// is the real time of the show, so that the GIF plays at the show's speed.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/timing.h"

namespace front {

class GifTimeline {
 public:
  static constexpr uint64_t TickCentiseconds = 2;

  // Recorded frames arrive in order, 0, 1, 2, ...: each covers the real
  // time from index x 1/70.086 s. Returns the centisecond at which frame
  // `index` begins a GIF picture, or nothing when no tick falls within it.
  std::optional<uint64_t> PictureStart(uint64_t index);

  // The real length of `frames` recorded frames in whole centiseconds.
  static constexpr uint64_t LengthOf(uint64_t frames) {
    return (frames * FrameNumerator + FrameDenominator / 2) / FrameDenominator;
  }

 private:
  // One frame lasts FrameNumerator / FrameDenominator centiseconds
  // (359,200 dots of the 25.175 MHz clock: about 1.427).
  static constexpr uint64_t FrameNumerator = 100 * pc::DotsPerFrame;
  static constexpr uint64_t FrameDenominator = 25'175'000;

  uint64_t nextTick_ = 0;
};

}  // namespace front
