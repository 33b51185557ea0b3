// Text art saved as art editors save it, for the import's tests: a drawing
// of cells written out as ANSI (SGR colour changes, CR LF or LF line ends,
// no line break after a row that fills the width, runs of blanks skipped
// with ESC[nC, code page 437 or a UTF-8 export) or as .BIN, with or without
// a SAUCE record and its comment block.
#pragma once

#include <string>
#include <vector>

#include "tools/common/problem.h"

namespace test {

// A piece of art: `width` x `rows` cells, row by row, character and
// attribute. Its blank is a space with attribute 0Fh, as the import's.
struct Drawing {
  int width = 80;
  int rows = 25;
  tools::Bytes cells;

  Drawing(int width, int rows);
  void Put(int row, int column, uint8_t character, uint8_t attribute);
  uint8_t Character(int row, int column) const;
  uint8_t Attribute(int row, int column) const;
};

// Blocks, shades, letters and a few symbols in all 16 foregrounds and 8
// backgrounds, different in every row and column; with `blink`, attribute
// bit 7 set in every third cell. Blanks here and there and at row ends.
Drawing SampleArt(int width, int rows, bool blink, unsigned seed = 1);

struct AnsiSaving {
  bool crlf = true;            // CR LF, or LF alone
  bool breakFullRows = false;  // a line break after a row that fills the width too
  bool trimRows = true;        // trailing blanks left out, the line break instead
  bool skipBlanks = true;      // a run of 3 or more blanks as ESC[nC
  bool brightCodes = false;    // 90-97 and 100-107 instead of 1 and 5
  bool utf8 = false;           // a UTF-8 export instead of code page 437 bytes
  bool byteOrderMark = false;  // with utf8: EF BB BF first
  bool nulBlanks = false;      // blanks as NUL bytes in attribute 0Fh (not trimmed or skipped)
  bool repeats = false;        // a run of 3 or more equal cells as the cell and ESC[nb
  // The colour codes written: ANSI SGR, or a board's own (PCBoard @Xbf,
  // Avatar/0 ^V^A a with ^Y runs and ^V^H moves over blanks, pipe codes
  // |ff|bb, no blink).
  enum class Codes { Ansi, PcBoard, Avatar, Pipe } codes = Codes::Ansi;
  std::string before;          // written first (private modes, say)
  std::string after;           // written last, before the end-of-file byte
};

tools::Bytes SaveAnsi(const Drawing& drawing, const AnsiSaving& saving = {});
tools::Bytes SaveBin(const Drawing& drawing);

struct XBinSaving {
  bool compress = false;  // cells in runs of every kind where they repeat
  bool ice = false;       // the iCE colours flag
  bool palette = false;   // a palette of its own (the standard one)
  bool font = false;      // a font of its own (8 x 16, blank)
  // With palette: these 48 bytes instead of the standard colours. With
  // font: these glyphs (256, or 512 with fontHeight, lines each).
  tools::Bytes paletteBytes;
  tools::Bytes fontBytes;
  int fontHeight = 16;
};

tools::Bytes SaveXBin(const Drawing& drawing, const XBinSaving& saving = {});

// A font of 256 (or `characters`) glyphs of `height` lines, each glyph's
// lines different from every other's, and 16 colours of 0..63, all
// different; `seed` changes both.
tools::Bytes SampleFont(int height, unsigned seed = 1, int characters = 256);
tools::Bytes SamplePalette(unsigned seed = 1);

// ArtWorx: version 1, 64 colours (the 16 at the EGA entries the text mode
// shows, the other 48 as given by `others`), the 8 x 16 font, the cells.
tools::Bytes SaveAdf(const Drawing& drawing, const tools::Bytes& palette, const tools::Bytes& font,
                     uint8_t others = 0x2A);

// iCE Draw 1.4: the header, the cells with runs of 3 or more equal cells
// (and every 01h 00h cell) as 01h 00h, count, cell; then font and palette.
tools::Bytes SaveIdf(const Drawing& drawing, const tools::Bytes& font, const tools::Bytes& palette);

// TundraDraw: cells of 24-bit colours, 80 a row, written with the fewest
// colour commands and a cursor move over each run of 8 or more blanks.
struct TrueColourCell {
  uint8_t character = 0x20;
  uint32_t foreground = 0xAAAAAA;
  uint32_t background = 0x000000;
};
tools::Bytes SaveTnd(const std::vector<TrueColourCell>& cells);

struct SauceFields {
  uint8_t dataType = 1;  // Character
  uint8_t fileType = 1;  // ANSi
  uint16_t tInfo1 = 80;
  uint16_t tInfo2 = 25;
  uint8_t tFlags = 0;
  std::vector<std::string> comments;  // each up to 64 characters
  bool fileSizeSet = true;            // FileSize the data's size, or 0
};

// 1Ah, the comment block if any, and the 128-byte record after `data`.
tools::Bytes WithSauce(const tools::Bytes& data, const SauceFields& fields);

// The end screen the import makes of `drawing` shown from (firstRow,
// firstColumn): its cells where they fall on rows 0..21, blanks elsewhere.
tools::Bytes ScreenOf(const Drawing& drawing, int firstRow = 0, int firstColumn = 0);

}  // namespace test
