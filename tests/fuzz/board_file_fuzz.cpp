// The board file reader on any bytes. On success the board keeps the
// program's rules and writing it again gives the very same file (the format
// has one form per board); on failure the problem is one line.
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/board/board_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tools::Bytes file(data, data + size);
  tools::Result<tools::Board> board = tools::DecodeBoardFile(file);
  if (!board.ok()) {
    const tools::Problem& problem = board.problem();
    fuzz::Require(!problem.rule.empty(), "a problem without a rule");
    fuzz::Require((problem.place + problem.rule).find('\n') == std::string::npos,
                  "a problem of more than one line");
    return 0;
  }
  fuzz::Require(!tools::CheckBoard(board.value()).has_value(), "a board that breaks a rule");
  fuzz::Require(tools::EncodeBoardFile(board.value()) == file, "a board file read is not written back alike");
  return 0;
}
