// ANSI art: code page 437 text with escape sequences, drawn as art viewers
// draw it on a canvas `width` columns wide (80, or SAUCE's TInfo1) and as
// tall as the art, starting blank (spaces, attribute 0Fh).
//
//   CR             column 0
//   LF             next row, column 0
//   TAB            next multiple of 8 (at most the last column)
//   NUL            a blank cell (a space in the current colours), as art
//                  viewers show it
//   other bytes    drawn. With the immediate wrap (DOS's) the cursor moves
//                  to column 0 of the next row right after the last column
//                  (editors leave out the line break after a full row);
//                  with the deferred wrap (today's terminals) it stays on
//                  the last column until the next character is drawn, so a
//                  full row followed by CR LF ends once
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
//   ESC[nb         the last character drawn, n (1) more times
//   ESC] ESCP ESC_ ESC^ ESCX   a string (OSC, DCS, APC, PM, SOS: a
//                  hyperlink, say) up to BEL or ST (ESC\), skipped whole;
//                  one that never ends skips its two bytes alone
// The boards' own codes, when `codes` asks for them (see BoardCodes).
// Erased cells are spaces in the current background with foreground 0Fh.
// Any other sequence (private modes ESC[?..h, ESC[=..., other finals, SGR
// codes not listed, escapes other than CSI, one cut short by a control byte
// or by the end of the text) is skipped and counted. Refused: a sequence
// of more than 64 parameters.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/art/art_window.h"
#include "tools/art/wrap.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr size_t LargestParameterCount = 64;

// In-band colour codes of the boards, read beside the escape sequences:
//   pcboard  @Xbf: attribute bfh (b background and blink, f foreground,
//            hex digits); @CLS@ clears the art and homes the cursor
//   avatar   Avatar/0: ^L clears the art (attribute 03h, cursor home);
//            ^Y c n draws c n times; ^V^A a attribute a (7Fh of it),
//            ^V^B blink, ^V^C/^D/^E/^F up/down/left/right, ^V^G erase to
//            the end of the row, ^V^H r c row r, column c (from 1)
//   pipe     |00..|15 foreground colour, |16..|23 background 0..7
struct BoardCodes {
  bool pcboard = false;
  bool avatar = false;
  bool pipe = false;
};

struct AnsiReading {
  int64_t width = 80;
  Wrap wrap = Wrap::Immediate;
  BoardCodes codes;
};

struct AnsiDrawing {
  int64_t rows = 0;  // the art's height: up to the last row a character was drawn on
  int64_t cursorRow = 0;
  int64_t cursorColumn = 0;
  std::map<std::string, int> skipped;  // each kind of skipped sequence, how often
  bool brightBackgrounds = false;      // SGR 100..107 was used
  // Rows filled to the last column and then followed by a line end (CR or
  // LF) before any other character, and by a character: what says whether
  // the art was made for the deferred or the immediate wrap.
  int64_t fullRowsThenLineEnd = 0;
  int64_t fullRowsThenCharacter = 0;
  // The row and column where each byte of `watched` (offsets in the text,
  // ascending) was drawn, in their order; drawn nowhere: not listed.
  std::vector<std::pair<int64_t, int64_t>> watchedPlaces;
};

// Draws bytes [0, size) of `text` through `window`. `sourceOffsets` gives
// each byte's offset in the file for messages (none: the same offsets).
// `watched`, if given, are text offsets whose places are wanted.
Result<AnsiDrawing> DrawAnsiArt(const uint8_t* text, size_t size, const AnsiReading& reading,
                                const uint32_t* sourceOffsets, ArtWindow& window,
                                const std::vector<size_t>* watched = nullptr);

// "skipped 3 sequences an end screen has no use for: ESC[?7h, ESC[4m x2".
std::string SkippedSummary(const std::map<std::string, int>& skipped);

}  // namespace tools
