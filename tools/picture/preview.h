// The logo as the show will display it, for the sysop to look at before
// building: a picture block decoded and shown through its own palette
// (6-bit components widened to 8 bits), 640 x 200, as an RGB PNG. On request
// the text band is outlined.
#pragma once

#include "tools/common/problem.h"
#include "tools/picture/preview_pixels.h"

namespace tools {

Result<Bytes> PreviewOfBlock(const Bytes& block, bool outlineBand);

}  // namespace tools
