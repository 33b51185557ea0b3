/*
 * Turns frames into GIF pictures coded in parallel but written in order. Consume passes composed
 * frames to pictures_, which delivers finished pictures with their delays to Show; Show starts a
 * coding job for each and queues its future. Drain collects the results from the front of that
 * queue, holding the bytes in memory until the global colour table is chosen and StartFile has
 * written the header. File writes stay on the calling thread; the jobs share only the spare
 * coders, under coderLock_.
 */
#include "app/record/gif_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "app/messages/fatal_error.h"

namespace app {

GifRecorder::GifRecorder(const std::filesystem::path& path, std::optional<int> scale)
    : file_(path, "GIF"),
      target_(path),
      picture_(RecordFormat::Gif, scale),
      size_(RecordedPictureSize(RecordFormat::Gif, scale, false)),
      pictures_({size_.width, size_.height}, *this) {}

void GifRecorder::Consume(const pc::Frame& frame) {
  // A frame that is not taken is still kept, since it may prove to be the last one, which Commit
  // then has to show.
  if (pictures_.Arrive()) {
    Take(frame);
  } else {
    *lastFrame_ = frame;
  }
}

void GifRecorder::Take(const pc::Frame& frame) {
  const front::PictureView view = picture_.Compose(frame, frame.number);
  pictures_.Take(view.dacEntries, front::GifColoursFromDac(frame.dac));
}

void GifRecorder::Commit() {
  if (pictures_.LastFrameMissing()) Take(*lastFrame_);
  pictures_.Finish();
  if (!headerWritten_) {
    // The table was never chosen along the way, as in a short recording. The jobs are drained
    // first because StartFile writes only what is already in held_.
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

void GifRecorder::Show(const uint8_t* dots, const GifColours& colours, uint64_t delay) {
  const front::GifSize size{size_.width, size_.height};
  const size_t count = size_t(size_.width) * size_t(size_.height);
  // Until the global table is chosen the pictures are coded in turn, so
  // that the bytes held are those of every picture before this one, as a
  // coder in turn (front::GifEncoder) counts them.
  if (!headerWritten_) Drain(0);
  if (!headerWritten_ && held_.size() >= front::GifGlobalTable::HeldBytes) {
    global_.ChooseNow();
    StartFile();
  }
  if (global_.Offer(dots, count, colours)) {
    Drain(0);
    StartFile();
  }
  std::optional<GifColours> global;
  if (global_.chosen()) global = global_.table();
  // The dots are copied because the job may outlive this call. The same screen then serves as the
  // "before" of the next picture.
  auto after = std::make_shared<const Screen>(Screen{std::vector<uint8_t>(dots, dots + count), colours});
  // A delay too long for one picture is split: with a longest delay of L, 2L + 5 becomes L, L and
  // 5, the later parts coded against an unchanged screen. A delay of 0 still gives one picture.
  do {
    const uint16_t part = uint16_t(std::min(delay, front::GifLongestDelay));
    // A job needs the previous screen, not the previous picture's bytes, so jobs can overlap.
    // canvas_ is captured by value here, before it moves on below.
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
    delay -= part;
    // Waits for the oldest jobs until four are left, which also bounds the screens kept in memory.
    Drain(Workers);
  } while (delay > 0);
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
    // An exception thrown in a job comes out here, on the calling thread.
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
  // Cleared so that a stale value is not reported; a short write that sets no errno counts as EIO.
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
