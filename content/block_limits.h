// The size of each content block the program takes, the one place they are
// set: the program's tables are declared by them (content.h), and the
// tools, the board file, bbsad and the page check every block against them.
// Freestanding, like the program.
#pragma once

#include <stdint.h>

// Offsets into a picture block are 16-bit: at most 65,535 bytes.
inline constexpr uint16_t PictureBlockCapacity = 65535;
// 7 pages x 3 lines x 40 characters.
inline constexpr uint16_t TextPagesBytes = 840;
// 80 x 25 cells of character and attribute.
inline constexpr uint16_t EndScreenBytes = 4000;
// An end screen's own palette and font, when it has them: 16 colours of
// red, green and blue (0..63), and 256 glyphs of 16 lines, one byte a line.
inline constexpr uint16_t EndScreenPaletteBytes = 48;
inline constexpr uint8_t EndScreenFontHeight = 16;
inline constexpr uint16_t EndScreenFontBytes = 256 * EndScreenFontHeight;
// The bits of EndScreenLoads (content.h): which of them the end screen has.
inline constexpr uint8_t EndScreenOwnPalette = 0x01;
inline constexpr uint8_t EndScreenOwnFont = 0x02;
