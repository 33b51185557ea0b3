// The 80 x 25 text screen as the adapter draws it: 9 x 16 cells, 720 x 400
// dots, each dot a DAC entry, the glyphs from the frame's font (plane 2). The ninth column repeats the eighth for the
// line-drawing characters C0h..DFh and is background otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/frame.h"

namespace front {

inline constexpr int CellWidth = 9;
inline constexpr int CellHeight = 16;
inline constexpr int TextPictureWidth = pc::TextColumns * CellWidth;   // 720
inline constexpr int TextPictureHeight = pc::TextRows * CellHeight;    // 400
inline constexpr int TextPictureDots = TextPictureWidth * TextPictureHeight;
// The cursor is drawn over the scan lines of its cell from the frame's
// cursorStartLine to its cursorEndLine (CRTC 0Ah, 0Bh; past the cell's last
// line it stops there), in the cell's foreground; none when the start comes
// after the end. The mode 03h set leaves lines 13 and 14 (0Dh, 0Eh).

// Attribute colour i shows as the frame's textColours[i] (the Attribute
// Controller's palette registers); mode 03h leaves them as these.
inline constexpr std::array<uint8_t, 16> TextColourDacEntries = pc::Mode03hTextColours;

// The cursor blinks every 16 frames (8 lit, 8 dark); characters whose
// attribute has bit 7 set blink every 32 while the frame's blink is enabled,
// and have a bright background when it is not (iCE colours).
inline constexpr uint64_t CursorPhaseFrames = 8;
constexpr bool CursorLit(uint64_t frameNumber) {
  return (frameNumber / CursorPhaseFrames) % 2 == 0;
}
constexpr bool BlinkingCharactersLit(uint64_t frameNumber) {
  return (frameNumber / (2 * CursorPhaseFrames)) % 2 == 0;
}

// Draws the frame's cells and cursor, at the blink phase of `frameNumber`.
void RenderTextScreen(const pc::Frame& frame, uint64_t frameNumber,
                      std::span<uint8_t, TextPictureDots> dacEntries);

}  // namespace front
