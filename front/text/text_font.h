// The text mode's 8 x 16 font, for the text renderer.
#pragma once

#include "front/text/fonts/text_font_8x16.h"
