/*
 * Goes from form to checksum to content: the layout must be read first, as it holds the stored
 * checksum, and the blocks are judged only once their bytes are known to match it.
 */
#include "tools/board/board_reader.h"

#include "tools/board/layout.h"

namespace tools {

Result<Board> ReadBoardFile(const Bytes& file, Crc32Function crc32) {
  Result<BoardLayout> layout = ReadBoardLayout(file);
  if (!layout.ok()) {
    return layout.problem();
  }
  const uint32_t computed = crc32(ChecksummedBytes(file));
  if (layout.value().checksum != computed) {
    return ChecksumProblem(layout.value().checksum, computed);
  }
  Board board = BoardOfLayout(file, layout.value());
  if (std::optional<Problem> problem = CheckBoard(board)) {
    return *problem;
  }
  return board;
}

}  // namespace tools
