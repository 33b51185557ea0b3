/*
 * Builds the recording the options ask for as a chain of wrappers around a format's recorder.
 * Frames and commits enter through WithProgress, which counts and reports, and go on to the
 * recorder, by way of a background thread for a GIF or a video. Errors pass through the chain to
 * the caller.
 */
#include "app/record/recording.h"

#include <cstdio>
#include <string>

#include "app/record/background_recording.h"
#include "app/record/gif_recorder.h"
#include "app/record/png_directory_recorder.h"
#include "app/record/video_recorder.h"
#include "pc/timing.h"

namespace app {
namespace {

// Reports how far a recording has got on the status line, and the total at
// the end when progress was shown.
class WithProgress final : public Recording {
 public:
  WithProgress(std::unique_ptr<Recording> recording, std::string name, StatusLine& status)
      : recording_(std::move(recording)), name_(std::move(name)), status_(status) {}

  void Consume(const pc::Frame& frame) override {
    recording_->Consume(frame);
    // Reached only when the frame was accepted without an error. Behind a background recording
    // that means queued, not yet coded.
    ++frames_;
    const auto now = StatusLine::Clock::now();
    if (status_.ProgressDue(now)) status_.Progress("bbsad: recording " + Summary(), now);
  }

  void Commit() override {
    recording_->Commit();
    if (status_.progressShown()) status_.Say("bbsad: recorded " + Summary());
  }

  // The inherited version would call Commit above and print the closing line.
  void CommitQuietly() override { recording_->Commit(); }

 private:
  std::string Summary() const {
    char text[64];
    // The seconds are the frame count over the refresh rate, so they give the length of the show,
    // not the time spent recording it.
    std::snprintf(text, sizeof text, "%llu frames (%.1f s)",
                  static_cast<unsigned long long>(frames_), double(frames_) / pc::RefreshHz);
    return name_ + ": " + text;
  }

  std::unique_ptr<Recording> recording_;
  std::string name_;
  // Held by reference, so the status line must outlive the recording.
  StatusLine& status_;
  uint64_t frames_ = 0;
};

std::unique_ptr<Recording> OpenFormat(const Options& options) {
  const std::filesystem::path& path = *options.recordPath;
  switch (options.recordFormat) {
    case RecordFormat::Gif:
      return std::make_unique<GifRecorder>(path, options.scale);
    case RecordFormat::Mp4:
    case RecordFormat::Webm:
      return std::make_unique<VideoRecorder>(path, options.recordFormat, options.scale);
    case RecordFormat::PngDirectory:
      break;
  }
  return std::make_unique<PngDirectoryRecorder>(path, options.scale);
}

}  // namespace

std::unique_ptr<Recording> OpenRecording(const Options& options, StatusLine& status) {
  std::unique_ptr<Recording> recording = OpenFormat(options);
  // The PNG recorder has a queue and workers of its own; another queue would only copy each frame
  // once more.
  if (options.recordFormat != RecordFormat::PngDirectory) {
    recording = std::make_unique<BackgroundRecording>(std::move(recording));
  }
  // Outermost, so that the status line is used from the caller's thread and not from the coder's.
  return std::make_unique<WithProgress>(std::move(recording), options.recordPath->string(), status);
}

}  // namespace app
