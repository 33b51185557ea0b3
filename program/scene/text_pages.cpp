// A page of TextPages, three lines of 40 glyphs, in the band below the picture.
#include "program/scene/text_pages.h"

#include "content/content.h"
#include "program/scene/glyphs.h"

// Line L at band row 11 L, byte column 39: 11 x 160 x L + 39 - 80 L, so that
// adding 2 i for character i lands column j = i - 40 L at byte 39 + 2 j.
const uint16_t LineBases[3] = {39, 1719, 3399};

void DrawTextPage(uint16_t page) {
  const uint8_t* text = &TextPages[120 * page];
  for (uint16_t i = 0; i < 120; ++i) {
    DrawGlyph(text[i], static_cast<uint16_t>(LineBases[i / 40] + 2 * i));
  }
}
