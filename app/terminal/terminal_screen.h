// The end screen in the terminal bbsad was started from: the text rows above
// the cursor in colour, code page 437 as UTF-8, so that the art stays in the
// terminal after bbsad ends, as it stays on a DOS screen. It follows the
// terminal's conventions: no colours under NO_COLOR, no escape sequence at
// all for TERM=dumb, rows cut to a narrower terminal's width, ASCII stand-ins
// where the locale is not UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/frame.h"

namespace app {

// The text rows written: 0..21, the art and text above the cursor's row 22.
inline constexpr int TerminalScreenRows = 22;

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(char32_t codePoint, std::string& out);

// The SGR parameters of a text attribute: "0;FG;BG", FG 30..37 or 90..97
// for the bright colours, BG 40..47. Bit 7 is ";5" (blink) while `blink`
// holds, as the text mode leaves it, and else a bright background, BG
// 100..107 (iCE colours).
std::string SgrForAttribute(uint8_t attribute, bool blink = true);

// What the terminal takes.
struct TerminalStyle {
  bool escapes = true;  // any escape sequence (not for TERM=dumb)
  bool colours = true;  // colour sequences (not under NO_COLOR)
  bool utf8 = true;     // UTF-8 characters, else ASCII stand-ins
  int columns = 80;     // cells a row may take
};

// The style for these environment values (null: not set) and a terminal
// `columns` wide (0: it does not say, taken as 80). The locale is the first
// of LC_ALL, LC_CTYPE and LANG that is set and not empty; none is the C
// locale, which is not UTF-8.
TerminalStyle TerminalStyleFor(const char* term, const char* noColour, const char* lcAll,
                               const char* lcCtype, const char* lang, int columns);

// The escape sequences for `rows` rows of `cells` (character, attribute per
// cell, 80 per row): first `moveUp` rows up when non-zero, then each row with
// its colours, reset and ended by CR LF, leaving the cursor at column 0 below.
// `blink` as for SgrForAttribute; `style` leaves out what the terminal does
// not take and cuts each row to its columns.
std::string FormatTerminalScreen(std::span<const uint8_t> cells, int rows, int moveUp, bool blink = true,
                                 const TerminalStyle& style = {});

// Writes the screen to /dev/tty when bbsad runs in a terminal (a controlling
// terminal that stdin or stderr is attached to), in the style its TERM,
// NO_COLOR, locale and width ask for; moves up over the program's
// `lineFeeds` first when standard output is that same terminal. Best effort:
// nothing is reported when there is no terminal.
void ShowEndScreenInTerminal(const pc::Frame& screen, uint64_t lineFeeds);

}  // namespace app
