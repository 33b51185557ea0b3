// Bytes -> the text of a C++ initializer list, 16 numbers a line, for an
// #include between the braces of an array definition.
#pragma once

#include <string>

#include "tools/common/problem.h"

namespace tools {

inline constexpr int EmbedBytesPerLine = 16;

// A problem only for an empty input: an array of unknown bound needs one
// element at least.
Result<std::string> EmbedBytes(const Bytes& bytes);

}  // namespace tools
