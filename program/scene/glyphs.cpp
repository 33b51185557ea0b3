// The adapter's 8 x 8 font as ready-coloured glyphs, one byte per pixel.
#include "program/scene/glyphs.h"

#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

const uint8_t RowColours[8] = {32, 48, 64, 80, 80, 64, 48, 32};
uint8_t GlyphSet[16384];

namespace {

constexpr uint16_t FontBytes = 2048;  // characters 0..127 and the 1,024 bytes after
constexpr uint16_t PlaneRowBytes = 160;

}  // namespace

void ExpandFont() {
  pc::FarAddress font = pc::GetFontAddress(vga::Font8x8);
  for (uint16_t n = 0; n < FontBytes; ++n) {
    uint8_t bits = pc::ReadByte(font.segment, static_cast<uint16_t>(font.offset + n));
    for (uint8_t c = 0; c < 8; ++c) {
      GlyphSet[8 * n + c] = (bits & (0x80 >> c)) ? FontInkColour : 0;
    }
  }
}

void ColourGlyphRows() {
  for (uint16_t g = 0; g < 256; ++g) {
    for (uint8_t r = 0; r < 8; ++r) {
      uint8_t colour = RowColours[7 - r];
      uint8_t* row = &GlyphSet[64 * g + 8 * r];
      for (uint8_t c = 0; c < 8; ++c) {
        if (row[c] != 0) {
          row[c] = colour;
        }
      }
    }
  }
}

void DrawGlyph(uint8_t code, uint16_t offset) {
  const uint8_t* glyph = &GlyphSet[64 * code];
  uint16_t destination = static_cast<uint16_t>(TextBandOffset + offset);
  pc::SetFarSegment(VideoSegment);
  for (uint8_t r = 0; r < 8; ++r) {
    uint16_t rowStart = static_cast<uint16_t>(destination + PlaneRowBytes * r);
    for (uint8_t p = 0; p < 4; ++p) {
      SetWritePlane(p);
      // Byte 8 r + p at R and byte 8 r + p + 4 at R + 1, in one store.
      pc::WriteFarPair(rowStart, glyph[8 * r + p], glyph[8 * r + p + 4]);
    }
  }
}
