/*
 * Keeps one progress line on a terminal and rewrites it in place. Progress draws it and sets
 * lineUp_; Clear, which Say and the destructor call first, erases it. Progress does not limit its
 * own rate, so callers ask ProgressDue beforehand.
 */
#include "app/messages/status_line.h"

#include <unistd.h>

namespace app {
namespace {

constexpr const char* EraseLine = "\r\x1b[K";

}  // namespace

StatusLine::StatusLine(std::FILE* stream, bool terminal, Clock::time_point start)
    : stream_(stream), terminal_(terminal), start_(start) {}

StatusLine StatusLine::ForStandardError() { return StatusLine(stderr, isatty(STDERR_FILENO) == 1); }

StatusLine::~StatusLine() {
  if (stream_ != nullptr) Clear();
}

// The first line waits for QuietStart alone; UpdateInterval counts from the second on.
bool StatusLine::ProgressDue(Clock::time_point now) const {
  return terminal_ && now - start_ >= QuietStart &&
         (!progressShown_ || now - lastUpdate_ >= UpdateInterval);
}

void StatusLine::Progress(const std::string& text, Clock::time_point now) {
  if (!terminal_) return;
  std::fprintf(stream_, "%s%s", EraseLine, text.c_str());
  std::fflush(stream_);
  lastUpdate_ = now;
  lineUp_ = true;
  progressShown_ = true;
}

void StatusLine::Clear() {
  // Off a terminal lineUp_ stays false, so no escape codes reach a log.
  if (!lineUp_) return;
  std::fputs(EraseLine, stream_);
  std::fflush(stream_);
  lineUp_ = false;
}

void StatusLine::Say(const std::string& line) {
  Clear();
  std::fprintf(stream_, "%s\n", line.c_str());
  std::fflush(stream_);
}

}  // namespace app
