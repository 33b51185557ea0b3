// A page of TextPages, three lines of 40 glyphs, in the band below the picture.
#include "program/scene/text_pages.h"

#include "content/content.h"
#include "program/scene/glyphs.h"
#include "program/video/pc.h"
#include "program/video/vga.h"

// Line L at band row 11 L, byte column 39: 11 x 160 x L + 39 - 80 L, so that
// adding 2 i for character i lands column j = i - 40 L at byte 39 + 2 j.
const uint16_t LineBases[3] = {39, 1719, 3399};

void DrawTextPage(uint16_t page) {
  // Character i = 40 L + j, in text order: line by line, so that i / 40 is
  // the outer loop's count and not a division per glyph.
  const uint8_t* text = &TextPages[120 * page];
  // DrawGlyph for each, the video segment set once for the page.
  pc::SetFarSegment(VideoSegment);
  for (uint16_t line = 0; line < 3; ++line) {
    for (uint16_t j = 0; j < 40; ++j) {
      uint16_t i = static_cast<uint16_t>(40 * line + j);
      BlitGlyph(text[i], static_cast<uint16_t>(TextBandOffset + LineBases[line] + 2 * i));
    }
  }
}
