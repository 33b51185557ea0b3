// A logo file -> picture block with the default options (no DOS room): the
// short form of ImportPicture for callers that need only the block.
#pragma once

#include "tools/common/problem.h"

namespace tools {

Result<Bytes> BuildPictureBlock(const Bytes& file);

}  // namespace tools
