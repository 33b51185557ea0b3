// The built-in pages, compiled from content/pages.txt at build time.
#include "content/content.h"

uint8_t TextPages[840] = {
#include "content/text_pages.inc"
};
