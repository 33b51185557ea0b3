// The built-in end screen, taken from content/endscreen.bin at build time,
// and its iCE colours setting, which the end-screen tool writes beside it.
#include "content/content.h"

const uint8_t EndScreen[4000] = {
#include "content/end_screen.inc"
};

const uint8_t EndScreenIceColours = {
#include "content/end_screen_ice.inc"
};
