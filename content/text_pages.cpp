// The built-in pages, compiled from content/pages.txt at build time.
#include "content/content.h"

uint8_t TextPages[TextPagesBytes] = {
#include "content/text_pages.inc"
};
