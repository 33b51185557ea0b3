// The logo preview's pixels, before any file is made of them: the picture
// shown through its own palette (6-bit components widened to 8 bits),
// 640 x 200 RGB, the text band outlined on request. The workshop page
// draws them; bbsad-picture writes them as a PNG (preview.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture/indexed_picture.h"

namespace tools {

// The outline's colour: not one of the 6-bit palette's widened colours,
// so it cannot be mistaken for the picture.
inline constexpr uint8_t BandOutline[3] = {255, 0, 254};

std::vector<uint8_t> PreviewPixels(const IndexedPicture& picture, bool outlineBand);

}  // namespace tools
