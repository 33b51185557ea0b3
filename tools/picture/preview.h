// The logo as the show will display it, for the sysop to look at before
// building: a picture block decoded and shown through its own palette
// (6-bit components widened to 8 bits), 640 x 200, as an RGB PNG. On request
// the text band is outlined.
#pragma once

#include "tools/common/problem.h"

namespace tools {

// The outline's colour: not one of the 6-bit palette's widened colours,
// so it cannot be mistaken for the picture.
inline constexpr uint8_t BandOutline[3] = {255, 0, 254};

Result<Bytes> PreviewOfBlock(const Bytes& block, bool outlineBand);

}  // namespace tools
