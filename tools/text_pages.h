// pages.txt -> the show's 840 bytes of text pages.
//
// The file holds exactly 21 lines, seven pages of three, in order; every line
// is page text (there are no comments). A newline after the last line is
// optional and CRLF line ends are accepted. Each line may hold only the
// printable ASCII codes 20h..7Eh; leading and trailing spaces are trimmed,
// the rest (at most 40 characters) is set in the middle of 40 columns with
// the larger share of spaces on the right. An empty line is 40 spaces.
#pragma once

#include <string>
#include <string_view>

#include "tools/problem.h"

namespace tools {

inline constexpr int PageCount = 7;
inline constexpr int LinesPerPage = 3;
inline constexpr int PageLineCount = PageCount * LinesPerPage;
inline constexpr int PageLineWidth = 40;
inline constexpr size_t TextPagesBytes = PageLineCount * PageLineWidth;

// (40 - n) div 2 spaces, the n characters, then the rest. n is at most 40.
std::string CentreLine(std::string_view text);

Result<Bytes> CompileTextPages(const Bytes& file);

}  // namespace tools
