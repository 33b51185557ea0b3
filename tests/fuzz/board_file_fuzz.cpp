// The board file reader on any bytes. On success the board keeps the
// program's rules and writing it again gives the very same file (the format
// has one form per board); on failure the problem is one line. Nearly every
// mutation breaks the checksum, which is checked before the blocks: each
// input is read as it is and again with its checksum made right, so that
// the content rules behind it are reached.
#include <zlib.h>

#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/board/board_file.h"
#include "tools/board/layout.h"

namespace {

void Check(const tools::Bytes& file) {
  tools::Result<tools::Board> board = tools::DecodeBoardFile(file);
  if (!board.ok()) {
    const tools::Problem& problem = board.problem();
    fuzz::Require(!problem.rule.empty(), "a problem without a rule");
    fuzz::Require((problem.place + problem.rule).find('\n') == std::string::npos,
                  "a problem of more than one line");
    return;
  }
  fuzz::Require(!tools::CheckBoard(board.value()).has_value(), "a board that breaks a rule");
  fuzz::Require(tools::EncodeBoardFile(board.value()) == file, "a board file read is not written back alike");
}

// `file` with the checksum its header and blocks call for (CRC-32 of the
// header without the field, then the blocks).
tools::Bytes WithChecksumMadeRight(tools::Bytes file) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, file.data(), static_cast<uInt>(tools::BoardChecksumAt));
  crc = crc32(crc, file.data() + tools::BoardHeaderBytes, static_cast<uInt>(file.size() - tools::BoardHeaderBytes));
  for (size_t i = 0; i < 4; ++i) file[tools::BoardChecksumAt + i] = static_cast<uint8_t>(crc >> (8 * i));
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tools::Bytes file(data, data + size);
  Check(file);
  if (file.size() >= tools::BoardHeaderBytes) {
    const tools::Bytes repaired = WithChecksumMadeRight(file);
    if (repaired != file) Check(repaired);
  }
  return 0;
}
