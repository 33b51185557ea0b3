// pages.txt -> the show's 840 bytes of text pages.
//
// The file holds up to 21 lines, seven pages of three, in order; every line
// is page text (there are no comments), and missing lines at the end are
// blank. Lines past the 21st may only be blank. A newline after the last
// line is optional, CRLF line ends are accepted, a UTF-8 byte order mark is
// skipped. A file that is valid UTF-8 is read as UTF-8 and converted to code
// page 437; any other file is taken as code page 437 bytes. Leading and
// trailing spaces are trimmed, the rest (at most 40 characters) is set in
// the middle of 40 columns with the larger share of spaces on the right; an
// empty line is 40 spaces. Every character must be one the glyph set shows:
// the printable ASCII codes 20h..7Eh of the adapter's 8 x 8 font.
// Problems name the line and column, counted from 1 in characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/block_limits.h"
#include "tools/common/problem.h"
#include "tools/pages/pages_block.h"

namespace tools {

inline constexpr int PageCount = 7;
inline constexpr int LinesPerPage = 3;
inline constexpr int PageLineCount = PageCount * LinesPerPage;
inline constexpr int PageLineWidth = 40;
static_assert(PageLineCount * PageLineWidth == TextPagesBytes, "the show's pages are its text pages block");

// (40 - n) div 2 spaces, the n characters, then the rest. n is at most 40.
std::string CentreLine(std::string_view text);

Result<Bytes> CompileTextPages(const Bytes& file);

}  // namespace tools
