/*
 * Fits a font and a palette that came with an art file to what the end screen loads: the font is
 * resampled, the palette only checked.
 */
#include "tools/art/art_looks.h"

namespace tools {

Bytes SixteenLineFont(const uint8_t* glyphs, int height, std::vector<std::string>& notes) {
  constexpr int Lines = EndScreenFontHeight;
  Bytes font(OwnFontBytes);
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int line = 0; line < Lines; ++line) {
      font[static_cast<size_t>(glyph * Lines + line)] = glyphs[glyph * height + line * height / Lines];
    }
  }
  if (height != Lines) {
    notes.push_back("its font's glyphs are " + std::to_string(height) + " lines high: " +
                    (height < Lines ? "stretched" : "squeezed") +
                    " to the 16 lines of the end screen's 25 rows, which stay 80 x 25");
  }
  return font;
}

std::optional<Problem> CheckOwnPalette(const uint8_t* palette, size_t at, const std::string& format) {
  for (size_t i = 0; i < OwnPaletteBytes; ++i) {
    // Three bytes make a colour, so a bad byte 7 is reported as colour 2.
    if (palette[i] > 63) {
      return Problem{"byte " + std::to_string(at + i),
                     "the " + format + " palette's colour " + std::to_string(i / 3) + " has a component of " +
                         std::to_string(palette[i]) +
                         ", where the palette holds 0..63 (6 bits): the file is damaged or not " + format};
    }
  }
  return std::nullopt;
}

}  // namespace tools
