// --record DIR: every displayed frame as DIR/frame-000001.png, ...; the
// frames go to a temporary sibling directory that Commit() renames to DIR.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/files/pending_directory.h"
#include "app/frames/recorded_picture.h"
#include "app/record/recording.h"

namespace app {

// "frame-000042.png"
std::string RecordedFrameName(uint64_t frameNumber);

class PngDirectoryRecorder final : public Recording {
 public:
  // `scale`: see RecordedPictureSize (none: the adapter's own sizes).
  explicit PngDirectoryRecorder(const std::filesystem::path& directory,
                                std::optional<int> scale = std::nullopt);
  void Consume(const pc::Frame& frame) override;
  void Commit() override { directory_.Commit(); }

 private:
  PendingDirectory directory_;
  RecordedPicture picture_;
  std::vector<uint8_t> rgb_;
};

}  // namespace app
