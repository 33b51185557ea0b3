// --record DIR: every displayed frame as DIR/frame-000001.png, ...; the
// frames go to a temporary sibling directory that Commit() renames to DIR.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_sink.h"
#include "app/pending_directory.h"
#include "app/screen_picture.h"

namespace app {

// "frame-000042.png"
std::string RecordedFrameName(uint64_t frameNumber);

class Recorder final : public FrameSink {
 public:
  explicit Recorder(const std::filesystem::path& directory);
  void Consume(const pc::Frame& frame) override;
  void Commit() { directory_.Commit(); }

 private:
  PendingDirectory directory_;
  ScreenPicture picture_;
  std::vector<uint8_t> rgb_;
};

}  // namespace app
