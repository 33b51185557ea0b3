// The tools' imports with their default options, for tests that need only
// the block or the cells: a logo file -> picture block (no DOS room), text
// art -> the end screen's 4,000 bytes.
#pragma once

#include "tools/art/end_screen.h"
#include "tools/common/problem.h"

namespace test {

tools::Result<tools::Bytes> BuildPictureBlock(const tools::Bytes& file);
tools::Result<tools::Bytes> BuildEndScreen(const tools::Bytes& file, tools::ScreenFormat format);

}  // namespace test
