// What the page says of the board that plays, in words: its title (the
// first line of its pages that is not blank, trimmed, as bbsad-brand puts
// it into the page's <title>) and the text of its pages and its end screen
// for screen readers and search engines.
#pragma once

#include <string>

#include "tools/board/board.h"

namespace web {

struct BoardWords {
  std::string title;
  // The pages' lines and the end screen's rows that are not blank, trimmed,
  // printable ASCII only (the end screen's drawing characters as spaces);
  // a blank line between the pages and the end screen.
  std::string text;
};

BoardWords WordsOfBoard(const tools::Board& board);

}  // namespace web
