// pages.txt -> the show's 840 bytes of text pages.
//
// The file holds up to 21 lines, seven pages of three, in order; every line
// is page text (there are no comments), and missing lines at the end are
// blank. Lines past the 21st may only be blank, unless the text is written
// as paragraphs: when it holds up to seven paragraphs of up to three lines,
// separated by blank lines, and either runs past the 21st line or, shorter,
// would have a paragraph across two pages or two on one page if read line
// by line, each paragraph is a page, from its top line (with a note). A newline after the last line is optional; line ends are
// LF, CR LF, or CR alone in a file without LF (old Macs). A UTF-8 byte order
// mark is skipped; a file that begins with a UTF-16 byte order mark is read
// as UTF-16 (little- or big-endian). A file that is valid UTF-8 is read as
// UTF-8 and converted to code page 437, its typographic quotes, dashes and
// ellipses first written as ASCII (' " - ...) with a note; any other file
// is taken as code page 437 bytes. A tab moves to the next column of 8.
// Leading and trailing spaces are trimmed (a note names lines indented by
// their leading spaces, not padded on both sides nor already in the middle:
// every line is centred), the rest (at most 40 characters)
// is set in the middle of 40 columns with the larger share of spaces on the
// right; an empty line is 40 spaces. Every character must be one the glyph
// set shows: printable ASCII 20h..7Eh, or code page 437 80h..FFh (accented
// letters, box lines, blocks) from the adapter's 8 x 8 font.
// Problems name the line and column, counted from 1 in characters (a tab as
// the columns it moves over).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct CompiledPages {
  Bytes pages;                     // 840 bytes
  std::vector<std::string> notes;  // one line each: what was changed
};

Result<CompiledPages> CompilePages(const Bytes& file);

// The pages alone.
Result<Bytes> CompileTextPages(const Bytes& file);

}  // namespace tools
