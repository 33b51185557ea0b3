/*
 * Checks the slot before anything else: only a board that passes is described on the page and then
 * put into the program's tables, and a refusal leaves both untouched.
 */
#include "web/page_board.h"

#include "tools/board/program_tables.h"
#include "web/board_words.h"
#include "web/browser.h"
#include "web/page_board_check.h"

namespace web {

std::optional<std::string> LoadPageBoard(const std::optional<std::vector<uint8_t>>& slot) {
  const PageBoardCheck checked = CheckPageBoard(slot);
  if (!checked.board) {
    return checked.refusal;
  }
  const BoardWords words = WordsOfBoard(*checked.board);
  DescribeBoard(words.title, words.text);
  tools::PutBoardInProgramTables(*checked.board);
  return std::nullopt;
}

}  // namespace web
