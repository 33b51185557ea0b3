#include "front/gif/gif_frame_pictures.h"

#include <cstring>
#include <optional>
#include <utility>

namespace front {

bool GifFramePictures::Arrive() {
  const std::optional<uint64_t> start = timeline_.PictureStart(framesSeen_++);
  lastFrameSkipped_ = !start;
  if (start) lastTick_ = *start;
  return start.has_value();
}

void GifFramePictures::Take(const uint8_t* dots, const GifColours& colours) {
  // At the end the last frame began less than a frame after the last tick:
  // it takes that tick's picture (or the whole pending one, when that began
  // at the last tick).
  lastFrameSkipped_ = false;
  const uint64_t start = lastTick_;
  const size_t count = size_t(size_.width) * size_t(size_.height);
  if (pending_.present && colours == pending_.colours &&
      std::memcmp(pending_.dots.data(), dots, count) == 0) {
    return;  // the pending picture just stays up longer
  }
  if (pending_.present && start > pending_.start) Settle(start);
  pending_.dots.assign(dots, dots + count);
  pending_.colours = colours;
  pending_.start = start;
  pending_.present = true;
}

void GifFramePictures::Settle(uint64_t until) {
  if (ready_.present) Give(ready_, readyDelay_);
  std::swap(ready_, pending_);
  readyDelay_ = until - ready_.start;
  pending_.present = false;
}

void GifFramePictures::Finish() {
  const uint64_t end = GifTimeline::LengthOf(framesSeen_);
  if (pending_.present) {
    const uint64_t left = end > pending_.start ? end - pending_.start : 0;
    if (ready_.present && left < GifTimeline::TickCentiseconds) {
      // Too short to be shown at its time: it takes the place of the
      // picture before it, so that the GIF still ends on the last frame.
      ready_.dots.swap(pending_.dots);
      ready_.colours = pending_.colours;
      Give(ready_, readyDelay_ + left);
    } else {
      Settle(end);
      Give(ready_, readyDelay_);
    }
  }
  if (!given_) {
    // Nothing recorded: one black picture.
    pending_.dots.assign(size_t(size_.width) * size_t(size_.height), 0);
    pending_.colours = {};
    Give(pending_, 0);
  }
}

void GifFramePictures::Give(Picture& picture, uint64_t delay) {
  sink_.Show(picture.dots.data(), picture.colours, delay);
  given_ = true;
  picture.present = false;
}

}  // namespace front
