#include "app/record/gif_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "app/messages/fatal_error.h"

namespace app {

using front::GifTimeline;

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
  if (!started_) {
    // Nothing recorded: a GIF of one black picture.
    pending_.dots.assign(size_t(size_.width) * size_t(size_.height), 0);
    pending_.colours = {};
    Write(pending_, 0);
  }
  if (!headerWritten_) {
    Drain(0);
    global_.ChooseNow();
    StartFile();
  }
  Drain(0);
  std::vector<uint8_t> trailer;
  front::AppendGifTrailer(trailer);
  WriteBytes(trailer);
  file_.Commit();
}

void GifRecorder::Write(Picture& picture, uint64_t delay) {
  const front::GifSize size{size_.width, size_.height};
  if (!headerWritten_ && held_.size() >= front::GifGlobalTable::HeldBytes) {
    global_.ChooseNow();
    StartFile();
  }
  if (global_.Offer(picture.dots.data(), picture.dots.size(), picture.colours)) {
    Drain(0);
    StartFile();
  }
  std::optional<GifColours> global;
  if (global_.chosen()) global = global_.table();
  auto after = std::make_shared<const Screen>(Screen{picture.dots, picture.colours});
  // A delay longer than the 16 bits a GIF holds goes on in pictures that
  // change nothing.
  constexpr uint64_t LongestDelay = UINT16_MAX;
  do {
    const uint16_t part = uint16_t(std::min(delay, LongestDelay));
    coding_.push_back(std::async(std::launch::async, [this, before = canvas_, after, size, global,
                                                      part] {
      std::unique_ptr<front::GifPictureCoder> coder = TakeCoder();
      const front::GifScreen shown{after->dots.data(), &after->colours};
      const front::GifScreen was{before ? before->dots.data() : nullptr,
                                 before ? &before->colours : nullptr};
      std::vector<uint8_t> bytes;
      coder->Code(before ? &was : nullptr, shown, size, global ? &*global : nullptr, part, bytes);
      GiveBack(std::move(coder));
      return bytes;
    }));
    canvas_ = after;
    started_ = true;
    delay -= part;
    Drain(Workers);
  } while (delay > 0);
  picture.present = false;
}

std::unique_ptr<front::GifPictureCoder> GifRecorder::TakeCoder() {
  const std::lock_guard<std::mutex> lock(coderLock_);
  if (coders_.empty()) return std::make_unique<front::GifPictureCoder>();
  std::unique_ptr<front::GifPictureCoder> coder = std::move(coders_.back());
  coders_.pop_back();
  return coder;
}

void GifRecorder::GiveBack(std::unique_ptr<front::GifPictureCoder> coder) {
  const std::lock_guard<std::mutex> lock(coderLock_);
  coders_.push_back(std::move(coder));
}

void GifRecorder::Drain(size_t left) {
  while (coding_.size() > left) {
    const std::vector<uint8_t> bytes = coding_.front().get();
    coding_.pop_front();
    if (headerWritten_) {
      WriteBytes(bytes);
    } else {
      held_.insert(held_.end(), bytes.begin(), bytes.end());
    }
  }
}

void GifRecorder::StartFile() {
  std::vector<uint8_t> header;
  front::AppendGifHeader({size_.width, size_.height}, global_.table(), header);
  WriteBytes(header);
  WriteBytes(held_);
  held_ = {};
  headerWritten_ = true;
}

void GifRecorder::WriteBytes(const std::vector<uint8_t>& bytes) {
  const std::string target = target_.string();
  errno = 0;
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_.stream());
  if (written != bytes.size()) {
    const int reason = errno != 0 ? errno : EIO;
    if (reason == EPIPE) {
      throw FatalError("cannot write GIF " + target + ": the reader of " + target + " went away");
    }
    throw FatalError(WithSystemReason("cannot write GIF " + target, reason));
  }
}

}  // namespace app
