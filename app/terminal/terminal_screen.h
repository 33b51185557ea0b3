// The end screen in the terminal bbsad was started from: the text rows above
// the cursor in colour, code page 437 as UTF-8, so that the art stays in the
// terminal after bbsad ends, as it stays on a DOS screen.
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

// The escape sequences for `rows` rows of `cells` (character, attribute per
// cell, 80 per row): first `moveUp` rows up when non-zero, then each row with
// its colours, reset and ended by CR LF, leaving the cursor at column 0 below.
// `blink` as for SgrForAttribute.
std::string FormatTerminalScreen(std::span<const uint8_t> cells, int rows, int moveUp, bool blink = true);

// Writes the screen to /dev/tty when bbsad runs in a terminal (a controlling
// terminal that stdin or stderr is attached to); moves up over the program's
// `lineFeeds` first when standard output is that same terminal. Best effort:
// nothing is reported when there is no terminal.
void ShowEndScreenInTerminal(const pc::Frame& screen, uint64_t lineFeeds);

}  // namespace app
