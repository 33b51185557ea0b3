// The largest input each content tool reads, and what it says of one that
// is larger: past these sizes no input can make a block the show takes, so
// a larger file is refused before it is read and no tool's memory grows
// with what it is given.
#pragma once

#include <cstddef>

#include "content/block_limits.h"
#include "tools/art/end_screen.h"
#include "tools/board/layout.h"
#include "tools/common/input_file.h"

namespace tools {

// No content block is larger than 64 KiB (the picture block, the largest),
// so neither is a file worth embedding.
inline const InputLimit EmbeddedFileLimit{64 * 1024, "an embedded file", "no content block is larger"};
// 21 lines of at most 40 characters, with room for any spacing around them.
inline const InputLimit PagesFileLimit{64 * 1024, "a pages file", "seven pages of three lines need far less"};
// The end-screen import's own limit.
inline const InputLimit EndScreenFileLimit{LargestArtFile, "an end-screen file", "this is not a piece of text art"};
// A picture to make the logo from, a photo as cameras and paint programs
// save it (the readers take up to 16384 pixels a side and decode it whole:
// a picture's memory grows with its pixels, not its file).
inline const InputLimit LogoFileLimit{64 * 1024 * 1024, "a picture file", "no logo needs one this large"};

// A board file: its header and the largest blocks the program takes.
inline const InputLimit BoardFileLimit{BoardHeaderBytes + PictureBlockCapacity + TextPagesBytes + EndScreenBytes,
                                       "a board file",
                                       "its header and blocks are never larger"};

}  // namespace tools
