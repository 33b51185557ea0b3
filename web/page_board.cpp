#include "web/page_board.h"

#include "front/crc32.h"
#include "tools/board/layout.h"
#include "tools/board/program_tables.h"

namespace web {

std::optional<std::string> LoadPageBoard(const std::vector<uint8_t>& file) {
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
  tools::PutBoardInProgramTables(tools::BoardOfLayout(file, layout.value()));
  return std::nullopt;
}

}  // namespace web
