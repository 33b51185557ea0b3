// The end screen as the window will show it, as a PNG: the program's own
// end-screen code (program/show/) run on the software PC with these cells
// in its tables, leaving it as the show does (mode 03h, blinking off for
// iCE colours, its own palette and font loaded, 22 line feeds, the cells in
// text memory), composed and drawn
// by the front ends' text renderer, 720 x 400 with the 9 x 16 font, the
// cursor on row 22 and every blinking cell in its lit phase.
#pragma once

#include "tools/common/problem.h"

namespace tools {

inline constexpr int PreviewWidth = 720;
inline constexpr int PreviewHeight = 400;

// `cells` are 4,000 bytes; `palette` (48 bytes) and `font` (4,096) are the
// screen's own, loaded as the program loads them, or empty.
Result<Bytes> PreviewEndScreen(const Bytes& cells, bool iceColours, const Bytes& palette = {},
                               const Bytes& font = {});

}  // namespace tools
