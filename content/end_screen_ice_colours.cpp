// The built-in end screen keeps attribute bit 7 clear in every cell, so the
// blink setting does not matter to it; the adapter's default (blink) stays.
#include "content/content.h"

uint8_t EndScreenIceColours = 0;
