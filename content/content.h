// The show's content: the picture block, the text pages, the end screen and
// its iCE setting. The program only reads these tables; they are filled
// before it runs, in one of two ways:
// - host and web page: content/*.cpp define them with the built-in content
//   (compiled from content/ by the tools at build time), and the host may put
//   a board's own blocks into them before Machine::Run (tools/board/program_tables.h);
// - BBSAD.COM: they lie in the content region at the end of the program image
//   (dos/program_image.ld), where bbsad-brand places the blocks.
#pragma once

#include <stdint.h>

#include "content/block_limits.h"

// The picture block: tag, version, palette, picture stream; room for
// PictureBlockCapacity bytes.
extern uint8_t PictureBlock[];
extern uint16_t PictureBlockSize;
// 7 pages x 3 lines x 40 characters.
extern uint8_t TextPages[TextPagesBytes];
// 80 x 25 cells of character and attribute.
extern uint8_t EndScreen[EndScreenBytes];
// What attribute bit 7 of the end screen means: 0 blink, 1 a bright
// background (iCE colours).
extern uint8_t EndScreenIceColours;
// What the end screen loads before it is shown (0: nothing, as the built-in
// one): its own 16 colours, its own font of 16-line glyphs. They lie right
// after the picture block, at PictureBlock + PictureBlockSize, the palette
// (EndScreenPaletteBytes) first, then the font (EndScreenFontBytes).
extern uint8_t EndScreenLoads;
// The room a host's PictureBlock table has: the largest block and both.
inline constexpr uint32_t PictureBlockTableBytes =
    uint32_t{PictureBlockCapacity} + EndScreenPaletteBytes + EndScreenFontBytes;
