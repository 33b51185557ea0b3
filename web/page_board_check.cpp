/*
 * Turns the slot into a board or one line of refusal, with separate lines for a slot that is
 * missing, one that is empty and one whose bytes the reader rejects.
 */
#include "web/page_board_check.h"

#include <utility>

#include "front/crc32.h"
#include "tools/board/board_reader.h"

namespace web {

PageBoardCheck CheckPageBoard(const std::optional<std::vector<uint8_t>>& slot) {
  if (!slot) {
    return {std::nullopt,
            "bbsad: this page's board is not base64 (a character other than A-Z, a-z, 0-9, "
            "+, / and =, or cut short); make the page again with bbsad-brand"};
  }
  // Needs the check above: an empty optional has no vector to ask.
  if (slot->empty()) {
    return {std::nullopt,
            "bbsad: this page holds no board; bbsad-brand makes a page with one "
            "(bbsad-brand --board myboard.bbs -o myboard.html)"};
  }
  tools::Result<tools::Board> board = tools::ReadBoardFile(*slot, front::Crc32);
  if (!board.ok()) {
    return {std::nullopt, tools::FormatProblem(PageBoardName, board.problem())};
  }
  return {std::move(board.value()), ""};
}

}  // namespace web
