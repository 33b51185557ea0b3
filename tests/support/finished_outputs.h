// What a run that ended early (a signal, a lost display) must have left: a
// trace of whole lines numbered 1..N (N may be 0), and a recording of the
// same N frames (a directory of frame-000001.png ... that all decode, a GIF
// that decodes and lasts N frames, a video that ffprobe counts N frames in,
// within one), and no temporary beside either.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

struct FinishedOutputs {
  uint64_t frames = 0;                // the trace's rows
  std::vector<std::string> problems;  // one line each; none when all is well
};

// `recording` is judged by its extension, as --record does.
FinishedOutputs CheckFinishedOutputs(const std::filesystem::path& trace,
                                     const std::optional<std::filesystem::path>& recording);

// The names of the hidden temporaries (".NAME.tmp-...") in `directory`.
std::vector<std::string> TemporariesIn(const std::filesystem::path& directory);

}  // namespace app_test
