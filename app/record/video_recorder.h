// --record PATH.mp4 / PATH.webm: the displayed frames as raw RGB into an
// ffmpeg process that codes them at the adapter's exact refresh rate,
// 25,175,000 / 359,200 frames a second (H.264 or VP9, 4:2:0), N x 320 by
// N x 240 throughout. ffmpeg writes a temporary beside the target, or the
// target itself when it is written in place. A finished file is counted
// (video_probe.h) before it is renamed into place: all its frames, or an
// error and no file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/options.h"
#include "app/files/pending_file.h"
#include "app/frames/recorded_picture.h"
#include "app/record/encoder_process.h"
#include "app/record/recording.h"

namespace app {

// ffmpeg's arguments for `format` (Mp4 or Webm) at `size`, output to the
// file `output`, or to ffmpeg's descriptor 3 when `output` is empty.
std::vector<std::string> FfmpegArguments(RecordFormat format, PictureSize size,
                                         const std::filesystem::path& output);

class VideoRecorder final : public Recording {
 public:
  // Throws FatalError when ffmpeg is not on the PATH or the file cannot be
  // made.
  VideoRecorder(const std::filesystem::path& path, RecordFormat format, std::optional<int> scale);
  void Consume(const pc::Frame& frame) override;
  void Commit() override;

 private:
  std::filesystem::path ffmpegPath_;
  std::filesystem::path ffprobePath_;  // counts the finished file's frames
  std::string context_;                // "recording PATH"
  PendingFile file_;  // ffmpeg writes the temporary by its name
  RecordedPicture picture_;
  std::vector<uint8_t> rgb_;
  std::optional<EncoderProcess> ffmpeg_;  // stopped before the temporary is removed
  uint64_t frames_ = 0;                   // given to ffmpeg
};

}  // namespace app
