// The web page from the prebuilt page image (web/page.cmake): the image
// with empty content tables and an empty board slot, a
// <script type="application/x-bbsad-board"> element. Placing a board puts
// its board file there in base64 and the first line of its pages into the
// page's title; the page reads the board before the program runs
// (web/page_board.h).
#pragma once

#include <cstddef>
#include <string>

#include "tools/board/board.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr const char* PageImageName = "bbsad-page.html";
// One page is at most 256 KiB: the page image (about 120 KiB) and a board
// whose picture block has its whole 65,535 bytes (about 94 KiB in base64),
// with room for the image to grow.
inline constexpr size_t LargestPage = 256 * 1024;

// The first line of the pages that is not blank, trimmed ("bbsad" when all
// are blank), as the page's title.
std::string PageTitle(const Bytes& textPages);

// The problem says what is wrong with the image, or that the page would
// pass LargestPage, in bytes.
Result<std::string> PlaceBoardInPageImage(const std::string& image, const Board& board);

}  // namespace tools
