// A board's content as the program takes it: the three compiled blocks and
// the end screen's iCE setting, checked once and carried as one thing (in a
// board file, a .COM, a page, or the host's program tables).
#pragma once

#include <optional>

#include "tools/common/problem.h"

namespace tools {

struct Board {
  Bytes pictureBlock;  // tag, version, palette, picture stream
  Bytes textPages;     // 840 bytes
  Bytes endScreen;     // 4,000 bytes
  bool iceColours = false;
  // The end screen's own colours (48 bytes) and font (4,096 bytes: 256
  // glyphs of 16 lines), loaded before it is shown; empty: none.
  Bytes endScreenPalette;
  Bytes endScreenFont;

  bool operator==(const Board&) const = default;
};

// The rules the program relies on, as the tools check them: a picture block
// that decodes to exactly four planes and keeps the show's palette and band
// rules, 840 bytes of page text, 4,000 bytes of end screen that keep its
// rules, and an own palette of 16 colours of 0..63 and font of 4,096 bytes
// if there are any. The problem's place names the block ("picture block", ...).
std::optional<Problem> CheckBoard(const Board& board);

}  // namespace tools
