#include "app/record/gif_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "app/messages/fatal_error.h"

namespace app {

using front::GifTimeline;

GifRect ChangedRect(const uint8_t* a, const uint8_t* b, PictureSize size) {
  const size_t width = size_t(size.width);
  auto rowDiffers = [&](int y) {
    return std::memcmp(a + size_t(y) * width, b + size_t(y) * width, width) != 0;
  };
  int top = 0;
  while (top < size.height && !rowDiffers(top)) ++top;
  if (top == size.height) return {};
  int bottom = size.height - 1;
  while (!rowDiffers(bottom)) --bottom;
  int left = size.width;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* rowA = a + size_t(y) * width;
    const uint8_t* rowB = b + size_t(y) * width;
    int x = 0;
    while (x < left && rowA[x] == rowB[x]) ++x;
    left = std::min(left, x);
    int end = size.width - 1;
    while (end > right && rowA[end] == rowB[end]) --end;
    right = std::max(right, end);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

GifRecorder::GifRecorder(const std::filesystem::path& path, std::optional<int> scale)
    : file_(path, "GIF"),
      target_(path),
      picture_(RecordFormat::Gif, scale),
      size_(RecordedPictureSize(RecordFormat::Gif, scale, false)) {}

void GifRecorder::Consume(const pc::Frame& frame) {
  const std::optional<uint64_t> start = timeline_.PictureStart(framesSeen_++);
  lastFrameSkipped_ = !start;
  if (!start) {
    *lastFrame_ = frame;
    return;
  }
  lastTick_ = *start;
  Hold(frame, *start);
}

void GifRecorder::Hold(const pc::Frame& frame, uint64_t start) {
  const front::PictureView view = picture_.Compose(frame, frame.number);
  const GifColours colours = front::GifColoursFromDac(frame.dac);
  const size_t dots = size_t(view.width) * size_t(view.height);
  if (pending_.present && colours == pending_.colours &&
      std::memcmp(pending_.dots.data(), view.dacEntries, dots) == 0) {
    return;  // the pending picture just stays up longer
  }
  if (pending_.present && start > pending_.start) Settle(start);
  pending_.dots.assign(view.dacEntries, view.dacEntries + dots);
  pending_.colours = colours;
  pending_.start = start;
  pending_.present = true;
}

void GifRecorder::Settle(uint64_t until) {
  if (ready_.present) Write(ready_, readyDelay_);
  std::swap(ready_, pending_);
  readyDelay_ = until - ready_.start;
  pending_.present = false;
}

void GifRecorder::EndWithLastFrame() {
  // It began less than a frame after the last tick: it takes that tick's
  // picture (or the whole pending one, when that began at the last tick).
  if (lastFrameSkipped_) Hold(*lastFrame_, lastTick_);
  lastFrameSkipped_ = false;
}

void GifRecorder::Commit() {
  EndWithLastFrame();
  const uint64_t end = GifTimeline::LengthOf(framesSeen_);
  if (pending_.present) {
    const uint64_t left = end > pending_.start ? end - pending_.start : 0;
    if (ready_.present && left < GifTimeline::TickCentiseconds) {
      // Too short to be shown at its time: it takes the place of the
      // picture before it, so that the GIF still ends on the last frame.
      ready_.dots.swap(pending_.dots);
      ready_.colours = pending_.colours;
      Write(ready_, readyDelay_ + left);
    } else {
      Settle(end);
      Write(ready_, readyDelay_);
    }
  }
  if (!encoder_) {
    // Nothing recorded: a GIF of one black picture.
    canvas_.dots.assign(size_t(size_.width) * size_t(size_.height), 0);
    Write(canvas_, 0);
  }
  Coded([&] { encoder_->Finish(); });
  file_.Commit();
}

void GifRecorder::Write(Picture& picture, uint64_t delay) {
  GifRect rect{0, 0, size_.width, size_.height};
  if (!encoder_) {
    Coded([&] { encoder_.emplace(front::GifSize{size_.width, size_.height}, picture.colours); });
  } else if (picture.colours == canvas_.colours) {
    rect = ChangedRect(canvas_.dots.data(), picture.dots.data(), size_);
    if (rect.width == 0) rect = {0, 0, 1, 1};
  }
  // A delay longer than the 16 bits a GIF holds goes on in one-dot repeats.
  constexpr uint64_t LongestDelay = UINT16_MAX;
  for (;;) {
    const uint64_t part = std::min(delay, LongestDelay);
    Coded([&] {
      encoder_->AddPicture(picture.dots.data(), rect, picture.colours, uint16_t(part));
    });
    delay -= part;
    if (delay == 0) break;
    rect = {0, 0, 1, 1};
  }
  if (&picture != &canvas_) {
    canvas_.dots.swap(picture.dots);
    canvas_.colours = picture.colours;
  }
  picture.present = false;
}

template <typename Code>
void GifRecorder::Coded(Code code) {
  const std::string target = target_.string();
  try {
    code();
  } catch (const std::runtime_error& error) {
    throw FatalError("cannot write GIF " + target + ": " + error.what());
  }
  std::vector<uint8_t>& bytes = encoder_->bytes();
  errno = 0;
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_.stream());
  if (written != bytes.size()) {
    const int reason = errno != 0 ? errno : EIO;
    if (reason == EPIPE) {
      throw FatalError("cannot write GIF " + target + ": the reader of " + target + " went away");
    }
    throw FatalError(WithSystemReason("cannot write GIF " + target, reason));
  }
  bytes.clear();
}

}  // namespace app
