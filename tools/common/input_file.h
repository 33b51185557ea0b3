// Reading a tool's input whole, but never more of it than the tool could
// use: a file larger than its limit is refused before it is read (a pipe or
// device once the limit is passed), so that memory stays small for any input.
#pragma once

#include <cstddef>
#include <string>

#include "tools/common/problem.h"

namespace tools {

struct InputLimit {
  size_t bytes = 0;
  std::string what;  // "an embedded file": what may be at most `bytes` long
  std::string why;   // "no content block is larger"
};

// The problem has no place; its rule says what failed and why, with sizes:
// "is 100000 bytes, more than the 65536 an embedded file may have; no
// content block is larger".
Result<Bytes> ReadInputFile(const std::string& path, const InputLimit& limit);

}  // namespace tools
