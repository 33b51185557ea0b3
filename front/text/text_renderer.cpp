/*
 * Draws the text screen cell by cell as DAC entries. RenderTextScreen works out the cursor and
 * blink phases once for the frame, then picks each cell's glyph and two colours from its character
 * and attribute bytes; RenderCell writes the 9 x 16 dots. The cells cover the picture without
 * overlapping and every dot is written, so the buffer needs no clearing first.
 */
#include "front/text/text_renderer.h"

static_assert(front::CellHeight == pc::TextGlyphLines, "a cell shows each line of its glyph");

namespace front {
namespace {

constexpr bool RepeatsEighthColumn(uint8_t character) {
  return character >= 0xC0 && character <= 0xDF;
}

// The scan lines of a cell that the cursor covers: first..last, none when
// first > last.
struct CursorLines {
  int first = 1;
  int last = 0;
};

void RenderCell(const uint8_t* glyph, uint8_t character, uint8_t foreground, uint8_t background,
                CursorLines cursor, uint8_t* topLeft) {
  const bool ninthRepeats = RepeatsEighthColumn(character);
  for (int row = 0; row < CellHeight; ++row) {
    uint8_t* dot = topLeft + row * TextPictureWidth;
    if (row >= cursor.first && row <= cursor.last) {
      for (int column = 0; column < CellWidth; ++column) dot[column] = foreground;
      continue;
    }
    const uint8_t bits = glyph[row];
    for (int column = 0; column < 8; ++column) {
      dot[column] = (bits & (0x80 >> column)) ? foreground : background;
    }
    dot[8] = (ninthRepeats && (bits & 0x01)) ? foreground : background;
  }
}

}  // namespace

void RenderTextScreen(const pc::Frame& frame, uint64_t frameNumber,
                      std::span<uint8_t, TextPictureDots> dacEntries) {
  const bool cursorShown = frame.cursorVisible && CursorLit(frameNumber);
  const CursorLines cursorLines{frame.cursorStartLine, frame.cursorEndLine};
  const bool blinkersLit = BlinkingCharactersLit(frameNumber);
  for (int cellRow = 0; cellRow < pc::TextRows; ++cellRow) {
    for (int cellColumn = 0; cellColumn < pc::TextColumns; ++cellColumn) {
      const int cell = (cellRow * pc::TextColumns + cellColumn) * 2;
      const uint8_t character = frame.text[cell];
      const uint8_t attribute = frame.text[cell + 1];
      // Bit 7 blinks the character, or with blinking off (iCE colours)
      // is the background's intensity.
      const uint8_t background = frame.textColours[(attribute >> 4) & (frame.textBlink ? 0x07 : 0x0F)];
      // Attribute 9Eh with blinking on has background 1 and foreground 14; in the dark phase both
      // take colour 1, so the character vanishes.
      const bool dark = frame.textBlink && (attribute & 0x80) && !blinkersLit;
      const uint8_t foreground = dark ? background : frame.textColours[attribute & 0x0F];
      const bool cursorHere =
          cursorShown && frame.cursorRow == cellRow && frame.cursorColumn == cellColumn;
      // Character 41h has its 16 glyph bytes from offset 1040. The cell in row 1, column 2 starts
      // at dot 16 x 720 + 2 x 9 = 11,538.
      RenderCell(&frame.textFont[character * CellHeight], character, foreground, background, cursorHere ? cursorLines : CursorLines{},
                 &dacEntries[cellRow * CellHeight * TextPictureWidth + cellColumn * CellWidth]);
    }
  }
}

}  // namespace front
