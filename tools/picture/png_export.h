// An 8-bit RGB PNG in memory (for previews), by host/'s PNG coder.
#pragma once

#include <vector>

#include "tools/common/problem.h"

namespace tools {

Result<Bytes> EncodeRgbPng(int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace tools
