// The built-in end screen, taken from content/endscreen.bin at build time.
#include "content/content.h"

uint8_t EndScreen[4000] = {
#include "content/end_screen.inc"
};
