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

  bool operator==(const Board&) const = default;
};

// The rules the program relies on, as the tools check them: a picture block
// that decodes to exactly four planes and keeps the show's palette and band
// rules, 840 bytes of page text, 4,000 bytes of end screen that keep its
// rules. The problem's place names the block ("picture block", ...).
std::optional<Problem> CheckBoard(const Board& board);

}  // namespace tools
