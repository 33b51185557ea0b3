// The end screen: 80 x 25 text cells, character then attribute, 4,000 bytes,
// copied unchanged into text memory at B800h. Rows and columns in messages
// count from 0.
//
// It is imported from text art as art editors save it (see ansi_screen.h,
// bin_screen.h, sauce.h): the art's rows firstRow.. and columns
// firstColumn.. fill the screen's rows 0..21; rows 22..24, where the cursor
// is left for the DOS prompt, are spaces with attribute 0Fh whatever the art
// has there. Attribute bit 7 blinks, or with iCE colours (the SAUCE flag,
// or asked for) gives a bright background.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/block_limits.h"
#include "tools/art/wrap.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
static_assert(2 * ScreenColumns * ScreenRows == EndScreenBytes, "the screen's cells are the end screen block");
inline constexpr int FirstBlankRow = 22;
inline constexpr uint8_t BlankCharacter = 0x20;
inline constexpr uint8_t BlankAttribute = 0x0F;
inline constexpr uint8_t BlinkBit = 0x80;
// No end-screen file is larger (a 1,000-row .BIN of 160 columns is 320,000).
inline constexpr size_t LargestArtFile = 4u << 20;

enum class ScreenFormat {
  Bin,  // character and attribute per cell, row by row
  Ans,  // text drawn with ANSI escape sequences (plain ASCII art too, and
        // the boards' own codes: PCBoard, Avatar/0, pipe codes)
  XBin,  // cells with a header (see xbin_screen.h), plain or in runs; known
         // by its first bytes too
  Adf,   // ArtWorx: palette, font and cells (adf_screen.h)
  Idf,   // iCE Draw: header, cells in runs, font and palette (idf_screen.h);
         // known by its first bytes too
  Tnd,   // TundraDraw: 24-bit colours (tnd_screen.h); known by its first
         // bytes too
};

// By the file's extension, in any case: .bin, .xb, .adf, .idf, .tnd, or
// .ans, .asc, .avt (Avatar), .pcb (PCBoard).
std::optional<ScreenFormat> ScreenFormatOfPath(std::string_view path);

// The furthest first row or column an import may be asked for: no row or
// column of the art lies further in than its file is long.
inline constexpr uint64_t LargestFirstRowOrColumn = LargestArtFile;

struct EndScreenOptions {
  std::optional<int64_t> firstRow;     // the art row shown on row 0; default 0
  std::optional<int64_t> firstColumn;  // the art column shown in column 0; default 0
  bool iceColours = false;             // bit 7 a bright background, whatever SAUCE says
  // How a row filled to the last column ends (see ansi_screen.h). None:
  // deferred when every full row of the art is followed by a line break
  // and at least one is (art made for today's terminals), else immediate,
  // as DOS and its art editors have it.
  std::optional<Wrap> wrap;
  bool replace = false;  // UTF-8: characters code page 437 lacks take their nearest forms
};

struct ImportedScreen {
  Bytes cells;                     // 4,000 bytes
  bool iceColours = false;         // bit 7 selects a bright background
  // The art's own 16 colours (48 bytes, 0..63) and font (256 glyphs of 16
  // lines, 4,096 bytes), loaded before the screen is shown; empty: the
  // standard ones (see art_looks.h).
  Bytes palette;
  Bytes font;
  std::vector<std::string> notes;  // one line each: what was changed or left out
};

// The whole import: SAUCE, encoding, format, the part shown. `named` is the
// format the file's name gives; a SAUCE record's DataType overrides it. A
// problem names the place (row, column and byte offset where there is one),
// the rule and what to do.
Result<ImportedScreen> ImportEndScreen(const Bytes& file, std::optional<ScreenFormat> named,
                                       const EndScreenOptions& options = {});

// "row 3, column 7 (byte 1234)", the place of a problem in a piece of art.
std::string ArtPlace(int64_t row, int64_t column, size_t byteOffset);

}  // namespace tools
