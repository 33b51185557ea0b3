// The page's board slot read as bbsad reads a board file: the host's board
// reader with every rule (tools/board/board_reader.h) over the page's own
// CRC-32 (front/crc32), so that the page refuses exactly what bbsad
// refuses, with bbsad's line ("this page's board" where bbsad names the
// file). No browser here: the host's tests and fuzzing run it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/board/board.h"

namespace web {

// What the page's messages call its board, where bbsad names the file.
inline constexpr const char* PageBoardName = "bbsad: this page's board";

struct PageBoardCheck {
  std::optional<tools::Board> board;  // the board that plays
  std::string refusal;                // otherwise the one line to show
};

// `slot`: the board slot's bytes, nothing when it is not base64.
PageBoardCheck CheckPageBoard(const std::optional<std::vector<uint8_t>>& slot);

}  // namespace web
