#include "front/gif/gif_timeline.h"

namespace front {

std::optional<uint64_t> GifTimeline::PictureStart(uint64_t index) {
  // Frame `index` covers [index N / D, (index + 1) N / D) centiseconds; a
  // frame lasts less than a tick, so at most one tick falls within it.
  if (nextTick_ * FrameDenominator >= (index + 1) * FrameNumerator) return std::nullopt;
  const uint64_t start = nextTick_;
  nextTick_ += TickCentiseconds;
  return start;
}

}  // namespace front
