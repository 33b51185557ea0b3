// Reading an input whole (whole_file.cpp), and writing outputs by the rules that bbsad's
// outputs follow (host/output_target.h): a file appears complete or not at
// all (written to a hidden temporary beside it, renamed over it when
// written; a symbolic link stays and its target is replaced), a device,
// FIFO or terminal is written in place, never replaced.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/problem.h"

namespace tools {

Result<Bytes> ReadWholeFile(const std::string& path);

// On failure no temporary is left and an existing file at `path` is kept.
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

// Before anything is read or written: an output that is one of the inputs,
// or the file of another output (by path or by device and inode), is
// refused, naming both.
std::optional<FailedOutput> RefuseSharedFiles(const std::vector<std::string>& inputs,
                                              const std::vector<std::string>& outputs);

}  // namespace tools
