// A board from what a sysop has: a board file and the three content files,
// each optional. Every file is read and checked by its tool's own code, with
// the tool's messages.
#pragma once

#include <optional>
#include <string>

#include "tools/board.h"

namespace tools {

struct BoardSources {
  std::optional<std::string> board;      // a board file: all three blocks
  std::optional<std::string> logo;       // for bbsad-picture
  std::optional<std::string> pages;      // for bbsad-pages
  std::optional<std::string> endScreen;  // for bbsad-endscreen

  bool Any() const { return board || logo || pages || endScreen; }
};

// A board, or the one line that refuses it: "PATH:PLACE: RULE".
struct CompiledBoard {
  std::optional<Board> board;
  std::string problemLine;
};

// `defaults` (the built-in content), replaced by the board file's blocks if
// one is given, then by each given content file's block.
CompiledBoard CompileBoard(const BoardSources& sources, const Board& defaults);

}  // namespace tools
