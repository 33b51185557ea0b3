// Reading an input whole, and writing an output so that it appears complete
// or not at all: a temporary file beside it, renamed over it when written.
#pragma once

#include <optional>
#include <string>

#include "tools/problem.h"

namespace tools {

Result<Bytes> ReadWholeFile(const std::string& path);

// On failure no temporary is left and an existing file at `path` is kept.
// A device, pipe or socket at `path` is refused, never replaced.
// The problem has no place; its rule says what failed and why.
std::optional<Problem> WriteFileAtomically(const std::string& path, const Bytes& bytes);

}  // namespace tools
