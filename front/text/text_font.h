// The text mode's ROM font, 8 x 16, as the mode 03h set of the software
// PC's BIOS loads it into plane 2: what the renderer's tests draw against.
#pragma once

#include "pc/bios/text_font/text_font_8x16.h"

namespace front {

using pc::TextFont8x16;

}  // namespace front
