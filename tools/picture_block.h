// logo.png -> picture block: import, check the show's rules, code.
#pragma once

#include "tools/problem.h"

namespace tools {

Result<Bytes> BuildPictureBlock(const Bytes& png);

}  // namespace tools
