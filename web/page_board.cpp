#include "web/page_board.h"

#include "front/crc32.h"
#include "tools/board/layout.h"
#include "tools/board/program_tables.h"
#include "web/board_words.h"
#include "web/browser.h"

namespace web {

std::optional<std::string> LoadPageBoard(const std::optional<std::vector<uint8_t>>& slot) {
  if (!slot) {
    return "bbsad: this page's board is not base64 (a character other than A-Z, a-z, 0-9, "
           "+, / and =, or cut short); make the page again with bbsad-brand";
  }
  const std::vector<uint8_t>& file = *slot;
  if (file.empty()) {
    return "bbsad: this page holds no board; bbsad-brand makes a page with one "
           "(bbsad-brand --board myboard.bbs -o myboard.html)";
  }
  tools::Result<tools::BoardLayout> layout = tools::ReadBoardLayout(file);
  if (!layout.ok()) {
    return tools::FormatProblem("bbsad: this page's board", layout.problem());
  }
  const tools::Bytes covered = tools::ChecksummedBytes(file);
  const uint32_t computed = front::Crc32(covered);
  if (computed != layout.value().checksum) {
    return tools::FormatProblem("bbsad: this page's board",
                                tools::ChecksumProblem(layout.value().checksum, computed));
  }
  const tools::Board board = tools::BoardOfLayout(file, layout.value());
  const BoardWords words = WordsOfBoard(board);
  DescribeBoard(words.title, words.text);
  tools::PutBoardInProgramTables(board);
  return std::nullopt;
}

}  // namespace web
