/*
 * Writes the CSV header as the log opens, then one row per call of Presented, with wall time
 * counted from the first such call.
 */
#include "app/window/present_log.h"

#include <cerrno>

#include "app/messages/fatal_error.h"

namespace app {

PresentLog::PresentLog(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "w")) {
  if (file_ == nullptr) {
    throw FatalError(WithSystemReason("cannot write present log " + path.string(), errno));
  }
  std::fputs("frame,wall_seconds,emulated_seconds,unix_seconds\n", file_);
}

// The constructor throws when the file does not open, so file_ is not null here.
PresentLog::~PresentLog() { std::fclose(file_); }

void PresentLog::Presented(const pc::Frame& frame) {
  const auto now = std::chrono::steady_clock::now();
  // The first row sets the origin, so its wall_seconds is 0.000000.
  if (!first_) first_ = now;
  const double wall = std::chrono::duration<double>(now - *first_).count();
  const double timeOfDay = std::chrono::duration<double>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  std::fprintf(file_, "%llu,%.6f,%.6f,%.6f\n", static_cast<unsigned long long>(frame.number), wall,
               double(frame.time) / pc::DotClockHz, timeOfDay);
}

}  // namespace app
