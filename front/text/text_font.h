// The text mode's 8 x 16 font and code page 437 as Unicode, for the text
// renderer and the terminal end screen.
#pragma once

#include "app/text/fonts/cp437.h"
#include "app/text/fonts/text_font_8x16.h"
