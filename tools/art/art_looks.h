// An art file's own looks: a 16-colour palette (red, green, blue of 0..63
// each, 48 bytes) and a font (256 glyphs, one byte a line, bit 7 leftmost).
// The end screen loads them as they come, but for the font's height: its
// 25 rows are 16 lines each, so a font of another height is stretched or
// squeezed to 16 lines (line y of a glyph shows line y * h / 16 of the
// font's), and the screen keeps its 80 x 25 cells.
#pragma once

#include <optional>
#include <string>

#include "content/block_limits.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr int LargestFontHeight = 32;
inline constexpr size_t OwnPaletteBytes = EndScreenPaletteBytes;
inline constexpr size_t OwnFontBytes = EndScreenFontBytes;

struct ArtLooks {
  Bytes palette;  // 48 bytes, or empty: the standard colours
  Bytes font;     // 4,096 bytes (16 lines a glyph), or empty: the standard font
  std::vector<std::string> notes;
};

// 256 glyphs of `height` lines (1..32) from `glyphs`, made 16 lines high;
// a note when the height was not 16.
Bytes SixteenLineFont(const uint8_t* glyphs, int height, std::vector<std::string>& notes);

// A problem (at byte `at` of the file, in `format`) unless every component
// of the 16 colours is 0..63.
std::optional<Problem> CheckOwnPalette(const uint8_t* palette, size_t at, const std::string& format);

}  // namespace tools

namespace tools {

// Cells of a format that carries its own looks, as its reader gives them.
struct ArtWithLooks {
  int64_t width = 80;
  Bytes cells;  // character and attribute, whole rows of `width`
  bool iceColours = false;
  ArtLooks looks;
};

}  // namespace tools
