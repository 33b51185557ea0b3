// --present-log PATH (hidden, for bench/window_realtime.sh): one CSV line per
// frame the window presents: frame number, wall-clock seconds since the first
// present, emulated seconds, and the system clock's time of day (Unix
// seconds, for the time from start to the first frame).
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "pc/frame.h"

namespace app {

class PresentLog {
 public:
  // Throws FatalError when the file cannot be written.
  explicit PresentLog(const std::filesystem::path& path);
  ~PresentLog();
  PresentLog(const PresentLog&) = delete;
  PresentLog& operator=(const PresentLog&) = delete;

  void Presented(const pc::Frame& frame);

 private:
  std::FILE* file_;
  std::optional<std::chrono::steady_clock::time_point> first_;
};

}  // namespace app
