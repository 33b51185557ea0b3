// The built-in end screen, taken from content/endscreen.bin at build time,
// and its iCE colours setting, which the end-screen tool writes beside it.
#include "content/content.h"

uint8_t EndScreen[EndScreenBytes] = {
#include "content/end_screen.inc"
};

uint8_t EndScreenIceColours = {
#include "content/end_screen_ice.inc"
};

uint8_t EndScreenLoads = 0;
