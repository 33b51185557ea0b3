// The end screen in the terminal bbsad was started from: the text rows above
// the cursor in colour, code page 437 as UTF-8, so that the art stays in the
// terminal after bbsad ends, as it stays on a DOS screen. It follows the
// terminal's conventions: no colours under NO_COLOR, no escape sequence at
// all for TERM=dumb, rows cut to a narrower terminal's width, ASCII stand-ins
// where the locale is not UTF-8. An end screen's own palette is shown in the
// nearest of the terminal's 16 colours; a terminal cannot load a font, so
// an end screen's own font is not shown there (the window and recordings
// show it).
#pragma once

#include <array>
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

// For each text colour 0..15, the standard one (as mode 03h shows it) that
// is nearest to what the frame shows for it (its palette registers and
// DAC): squared distance of the 6-bit components, ties to the lower. The
// identity for the BIOS's own palette.
std::array<uint8_t, 16> NearestStandardColours(const pc::Frame& screen);

// The attribute with its colours taken through `colours` (blink or bright
// background bit 7 kept; a background mapped to a bright colour keeps only
// its low three bits while bit 7 blinks).
uint8_t MapAttributeColours(uint8_t attribute, const std::array<uint8_t, 16>& colours, bool blink);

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
                                 const TerminalStyle& style = {},
                                 const std::array<uint8_t, 16>& colours = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                           13, 14, 15});

// Writes the screen to /dev/tty when bbsad runs in a terminal (a controlling
// terminal that stdin or stderr is attached to), in the style its TERM,
// NO_COLOR, locale and width ask for; moves up over the program's
// `lineFeeds` first when standard output is that same terminal. Best effort:
// nothing is reported when there is no terminal.
void ShowEndScreenInTerminal(const pc::Frame& screen, uint64_t lineFeeds);

}  // namespace app
