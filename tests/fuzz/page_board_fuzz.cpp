// The page's board check on any bytes: it takes exactly the boards bbsad
// takes (the same blocks) and refuses the others with bbsad's line, the
// file's name aside, one line; what the page does next with a board it
// took (its words for the page) holds. Each input is tried as it is and
// with its checksum made right, so that the content rules are reached.
#include <string>

#include "front/crc32.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/board/board_file.h"
#include "tools/board/layout.h"
#include "web/board_words.h"
#include "web/page_board_check.h"

namespace {

void Check(const tools::Bytes& file) {
  const web::PageBoardCheck page = web::CheckPageBoard(file);
  const tools::Result<tools::Board> host = tools::DecodeBoardFile(file);
  if (file.empty()) {
    fuzz::Require(!page.board && page.refusal.find("holds no board") != std::string::npos,
                  "an empty slot not refused as one");
    return;
  }
  if (!host.ok()) {
    fuzz::Require(!page.board, "the page takes a board that bbsad refuses");
    fuzz::Require(page.refusal == tools::FormatProblem(web::PageBoardName, host.problem()),
                  "the page refuses with another line than bbsad's");
    fuzz::Require(page.refusal.find('\n') == std::string::npos, "a refusal of more than one line");
    return;
  }
  fuzz::Require(page.board.has_value(), "the page refuses a board that bbsad takes");
  fuzz::Require(*page.board == host.value(), "the page reads another board than bbsad");
  const web::BoardWords words = web::WordsOfBoard(*page.board);
  fuzz::Require(words.title.find('\n') == std::string::npos, "a title of more than one line");
}

// `file` with the checksum its header and blocks call for, by the page's CRC-32.
tools::Bytes WithChecksumMadeRight(tools::Bytes file) {
  const uint32_t crc = front::Crc32(tools::ChecksummedBytes(file));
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
