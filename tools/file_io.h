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

// Several outputs of one run, all or none: each is written to a temporary
// beside it, and only when all are written are they renamed into place.
struct FileToWrite {
  std::string path;
  const Bytes* bytes;
};
struct WriteFailure {
  std::string path;
  Problem problem;
};
std::optional<WriteFailure> WriteFilesAtomically(const std::vector<FileToWrite>& files);

}  // namespace tools
