// Reading a tool's input whole, but never more of it than the tool could
// use: a file larger than its limit is refused before it is read (a pipe or
// device once the limit is passed), so that memory stays small for any input.
#pragma once

#include <cstddef>
#include <string>

#include "tools/problem.h"

namespace tools {

struct InputLimit {
  size_t bytes = 0;
  std::string what;  // "an embedded file": what may be at most `bytes` long
};

// The problem has no place; its rule says what failed and why, with sizes.
Result<Bytes> ReadInputFile(const std::string& path, const InputLimit& limit);

// "65536 bytes (64 KiB)", "2097152 bytes (2 MiB)": a size a person reads.
std::string SizeInBytes(size_t bytes);

}  // namespace tools
