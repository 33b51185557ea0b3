// The 8 x 8 font expanded to one colour byte per pixel, row by row coloured.
#pragma once

#include <stdint.h>

inline constexpr uint8_t FontInkColour = 250;
extern const uint8_t RowColours[8];
// 256 glyphs of 64 bytes: byte 64 g + 8 r + c is pixel c of row r of glyph g.
extern uint8_t GlyphSet[16384];
// PlaneOffset of the text band's origin: virtual row 212, byte column 0.
inline constexpr uint16_t TextBandOffset = 33920;

void ExpandFont();
void ColourGlyphRows();
void DrawGlyph(uint8_t code, uint16_t offset);
// DrawGlyph's drawing at PlaneOffset `destination`, into the segment that
// the last pc::SetFarSegment set: a page sets it once for all its glyphs.
void BlitGlyph(uint8_t code, uint16_t destination);
