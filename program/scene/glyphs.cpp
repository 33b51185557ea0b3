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

namespace {

// Step 4 r + p of a glyph's 32 and the steps after it, straight code in
// every build: row r's distance from D is a constant, which the real
// machine's store takes as it is.
template <uint8_t Step>
[[gnu::always_inline]] inline void BlitStepsFrom(const uint8_t* glyph, uint16_t destination) {
  constexpr uint8_t r = Step / 4;
  constexpr uint8_t p = Step % 4;
  SetWritePlane(p);
  // Byte 8 r + p at R = D + 160 r and byte 8 r + p + 4 at R + 1, in one store.
  pc::WriteFarPairAt(destination, PlaneRowBytes * r, glyph[8 * r + p], glyph[8 * r + p + 4]);
  if constexpr (Step < 31) {
    BlitStepsFrom<Step + 1>(glyph, destination);
  }
}

}  // namespace

void BlitGlyph(uint8_t code, uint16_t destination) {
  BlitStepsFrom<0>(&GlyphSet[64 * code], destination);
}

void DrawGlyph(uint8_t code, uint16_t offset) {
  pc::SetFarSegment(VideoSegment);
  BlitGlyph(code, static_cast<uint16_t>(TextBandOffset + offset));
}
