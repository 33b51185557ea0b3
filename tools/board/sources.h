// A board from what a sysop has: a board file and the three content files,
// each optional. Every file is read and checked by its tool's own code, with
// the tool's options and messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/board/board.h"
#include "tools/art/end_screen.h"
#include "tools/picture/import.h"

namespace tools {

struct BoardSources {
  std::optional<std::string> board;      // a board file: all three blocks
  std::optional<std::string> logo;       // for bbsad-picture
  PictureOptions pictureOptions;         // its --fill, --no-scale, ..., the DOS room
  std::optional<std::string> pages;      // for bbsad-pages
  std::optional<std::string> endScreen;  // for bbsad-endscreen
  EndScreenOptions endScreenOptions;     // its --rows, --columns, --ice

  bool Any() const { return board || logo || pages || endScreen; }
};

// A board, or the one line that refuses it: "PATH:PLACE: RULE". The
// accounts and notes are the tools' own lines ("PATH: ...") on the files
// taken: what the picture tool made of the logo, what the end-screen tool
// changed or left out.
struct CompiledBoard {
  std::optional<Board> board;
  std::string problemLine;
  std::vector<std::string> accounts;
  std::vector<std::string> notes;
};

// `defaults` (the built-in content), replaced by the board file's blocks if
// one is given, then by each given content file's block.
CompiledBoard CompileBoard(const BoardSources& sources, const Board& defaults);

}  // namespace tools
