// A JPEG over the whole-decode size made smaller in the workshop page as
// the host's scaled inverse DCT makes it (readers.h, DecodedEighths): to
// the same sides, each pixel the mean of the decoded pixels it covers. The
// host's DCT weighs them otherwise, so the pixels differ by a shade.
#pragma once

#include "tools/picture/rgba_picture.h"

namespace workshop {

// `whole` at `eighths` / 8 of its sides, rounded up; the file's sides kept.
tools::RgbaPicture ShrunkToEighths(const tools::RgbaPicture& whole, unsigned eighths);

}  // namespace workshop
