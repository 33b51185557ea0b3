// A valid board from sample content that fits BBSAD.COM, for the board
// file, program image and bbsad-brand tests.
#pragma once

#include "tools/board/board.h"
#include "tools/picture/indexed_picture.h"

namespace brand_test {

// The tools' sample palette with a few flat shapes: a block of a few
// thousand bytes.
tools::IndexedPicture SampleLogo();

// SampleLogo, the tools' sample pages and end screen.
tools::Board SampleBoard(bool iceColours = false);
// The same with an end screen's own palette (16 colours of 0..63) and font
// (256 glyphs of 16 lines), as `palette` and `font` ask.
tools::Board SampleBoardWithLooks(bool palette, bool font);

}  // namespace brand_test
