// The page's content: the board file that bbsad-brand put into the page,
// read into the program's tables before the program runs. The page reads
// it as bbsad reads a board file, every rule of its form, checksum and
// blocks (page_board_check.h), so that a page that was cut or changed by
// hand, even with its checksum made right, is refused, not shown half.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace web {

// Nothing when the board is in the tables (and its words on the page);
// otherwise the one line to show. `slot`: the board slot's bytes, nothing
// when it is not base64.
std::optional<std::string> LoadPageBoard(const std::optional<std::vector<uint8_t>>& slot);

}  // namespace web
