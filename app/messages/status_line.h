// The one line on standard error that long recordings rewrite with their
// progress (only on a terminal), and the lines said above it. On the way
// out the progress is erased, so that an error line or the end screen in
// the terminal starts at column 0.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace app {

class StatusLine {
 public:
  using Clock = std::chrono::steady_clock;
  // Progress shows only after this long: quick recordings print nothing.
  static constexpr Clock::duration QuietStart = std::chrono::milliseconds(700);
  static constexpr Clock::duration UpdateInterval = std::chrono::milliseconds(100);

  // Progress is shown when `terminal` (stderr on a terminal, for bbsad).
  StatusLine(std::FILE* stream, bool terminal, Clock::time_point start = Clock::now());
  static StatusLine ForStandardError();
  ~StatusLine();
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  // True when a progress line written now would show: on a terminal, after
  // QuietStart, and UpdateInterval after the last one.
  bool ProgressDue(Clock::time_point now) const;
  // Rewrites the progress line with `text`.
  void Progress(const std::string& text, Clock::time_point now);
  // Erases the progress line if one is up.
  void Clear();
  // Says one whole line (on a terminal or not), above the progress.
  void Say(const std::string& line);
  // Whether a progress line has ever been shown.
  bool progressShown() const { return progressShown_; }

 private:
  std::FILE* stream_;
  bool terminal_;
  Clock::time_point start_;
  Clock::time_point lastUpdate_{};
  bool lineUp_ = false;
  bool progressShown_ = false;
};

}  // namespace app
