// Reading an input whole, and writing an output so that it appears complete
// or not at all: a temporary file beside it, renamed over it when written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/problem.h"

namespace tools {

Result<Bytes> ReadWholeFile(const std::string& path);

// On failure no temporary is left and an existing file at `path` is kept.
// A device, pipe or socket at `path` is refused, never replaced.
// The problem has no place; its rule says what failed and why.
std::optional<Problem> WriteFileAtomically(const std::string& path, const Bytes& bytes);

struct OutputFile {
  std::string path;
  Bytes bytes;
};
struct FailedOutput {
  std::string path;
  Problem problem;
};

// Several outputs, all or none: each is written to a temporary beside it
// first and only when all are written are they renamed into place. On a
// failure, the output that failed and why; no temporary is left.
std::optional<FailedOutput> WriteFilesAtomically(const std::vector<OutputFile>& files);

}  // namespace tools
