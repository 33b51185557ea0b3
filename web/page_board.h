// The page's content: the board file that bbsad-brand put into the page,
// read into the program's tables before the program runs. bbsad-brand
// checked its blocks against the program's rules; the page checks the
// file's form, sizes and checksum (tools/board/layout.h), so that a page
// that was cut or changed by hand is refused, not shown half.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace web {

// Nothing when the board is in the tables; otherwise the one line to show.
std::optional<std::string> LoadPageBoard(const std::vector<uint8_t>& file);

}  // namespace web
