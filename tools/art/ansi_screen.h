// ANSI art: code page 437 text with escape sequences, drawn as art viewers
// draw it on a canvas `width` columns wide (80, or SAUCE's TInfo1) and as
// tall as the art, starting blank (spaces, attribute 0Fh).
//
//   CR             column 0
//   LF             next row, column 0
//   TAB            next multiple of 8 (at most the last column)
//   other bytes    drawn; after the last column the cursor moves to column
//                  0 of the next row at once (editors leave out the line
//                  break after a full row)
//   ESC[nA/B/C/D   up/down/right/left by n (1); never past the top, the left
//                  or the right edge
//   ESC[nE/F       n rows down/up (1), column 0
//   ESC[nG         column n (1), counted from 1
//   ESC[r;cH, f    row r, column c (1;1), counted from 1
//   ESC[nJ         erase to the end of the art (0), from its start (1), all
//                  of it and the cursor home (2)
//   ESC[nK         erase to the end of the row (0), from its start (1), all (2)
//   ESC[...m       0 reset (light grey on black), 1 bright, 2 and 22 normal,
//                  5 blink (bit 7), 25 no blink, 7 reverse, 27 not reversed,
//                  30-37 / 40-47 foreground / background, 39 / 49 their
//                  defaults, 90-97 / 100-107 bright foreground / background
//   ESC[s, ESC[u   save / restore the cursor
// Erased cells are spaces in the current background with foreground 0Fh.
// Any other sequence (private modes ESC[?..h, ESC[=..., other finals, SGR
// codes not listed, escapes other than CSI, one cut short by a control byte
// or by the end of the text) is skipped and counted. Refused: a NUL byte
// (binary data, not text) and a sequence of more than 64 parameters.
#pragma once

#include <map>
#include <string>

#include "tools/art/art_window.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr size_t LargestParameterCount = 64;

struct AnsiDrawing {
  int64_t rows = 0;  // the art's height: up to the last row a character was drawn on
  int64_t cursorRow = 0;
  int64_t cursorColumn = 0;
  std::map<std::string, int> skipped;  // each kind of skipped sequence, how often
  bool brightBackgrounds = false;      // SGR 100..107 was used
};

// Draws bytes [0, size) of `text` through `window`. `sourceOffsets` gives
// each byte's offset in the file for messages (none: the same offsets).
Result<AnsiDrawing> DrawAnsiArt(const uint8_t* text, size_t size, int64_t width,
                                const uint32_t* sourceOffsets, ArtWindow& window);

// "skipped 3 sequences an end screen has no use for: ESC[?7h, ESC[4m x2".
std::string SkippedSummary(const std::map<std::string, int>& skipped);

}  // namespace tools
