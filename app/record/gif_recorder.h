// --record PATH.gif: the displayed frames as an animated GIF that plays at
// the show's real speed (see GifTimeline), N x 320 by N x 240 throughout.
// The pictures and their delays are GifFramePictures'; each picture codes
// only what changed on screen (front/gif), up to four at once on threads.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/files/pending_file.h"
#include "app/frames/recorded_picture.h"
#include "app/record/recording.h"
#include "front/gif/gif_encoder.h"
#include "front/gif/gif_frame_pictures.h"
#include "front/gif/gif_global_table.h"
#include "front/gif/gif_timeline.h"

namespace app {

using front::GifColours;

class GifRecorder final : public Recording, private front::GifPictureSink {
 public:
  // Throws FatalError when the file cannot be made.
  GifRecorder(const std::filesystem::path& path, std::optional<int> scale);
  void Consume(const pc::Frame& frame) override;
  void Commit() override;

 private:
  void Show(const uint8_t* dots, const GifColours& colours, uint64_t delay) override;
  void Take(const pc::Frame& frame);
  // Writes `bytes` to the file; throws FatalError naming it on a failure.
  void WriteBytes(const std::vector<uint8_t>& bytes);
  // Writes the pictures coded in order until at most `left` are being coded
  // (into `held_` while there is no header).
  void Drain(size_t left);
  // Writes the header and the pictures held until the global table was chosen.
  void StartFile();
  // A coder for a picture (its tables are made once, kept between pictures).
  std::unique_ptr<front::GifPictureCoder> TakeCoder();
  void GiveBack(std::unique_ptr<front::GifPictureCoder> coder);

  PendingFile file_;
  std::filesystem::path target_;
  RecordedPicture picture_;
  PictureSize size_;
  front::GifFramePictures pictures_;
  // The last frame, when no tick fell within it.
  std::unique_ptr<pc::Frame> lastFrame_ = std::make_unique<pc::Frame>();
  // Pictures are coded on up to `Workers` threads at once and written in
  // order; each is coded from the screen before it.
  struct Screen {
    std::vector<uint8_t> dots;
    GifColours colours{};
  };
  static constexpr size_t Workers = 4;
  front::GifGlobalTable global_;
  std::vector<uint8_t> held_;
  bool headerWritten_ = false;
  std::shared_ptr<const Screen> canvas_;  // what the pictures so far leave on screen
  std::mutex coderLock_;
  std::vector<std::unique_ptr<front::GifPictureCoder>> coders_;  // spare ones
  // Last, so that it goes first: its pictures are waited for while the
  // coders they give back to are still there.
  std::deque<std::future<std::vector<uint8_t>>> coding_;
};

}  // namespace app
