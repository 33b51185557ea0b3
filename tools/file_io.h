// Reading an input whole, and writing an output by the rules that bbsad's
// outputs follow (host/output_target.h): a file appears complete or not at
// all, a device, FIFO or terminal is written in place.
#pragma once

#include <optional>
#include <string>

#include "tools/problem.h"

namespace tools {

Result<Bytes> ReadWholeFile(const std::string& path);

// On failure no temporary is left and an existing file at `path` is kept.
// The problem has no place; its rule says what failed and why.
std::optional<Problem> WriteOutput(const std::string& path, const Bytes& bytes);

// The problem when the output is the input itself (one file by path or by
// device and inode), before either is touched.
std::optional<Problem> OutputIsInput(const std::string& inputPath, const std::string& outputPath);

}  // namespace tools
