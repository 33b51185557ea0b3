// The part of a piece of text art that the end screen shows: 25 rows of 80
// cells from art row `firstRow` and column `firstColumn` on, blank (a space
// with attribute 0Fh) where the art has nothing. Art of any size is drawn
// through it; only what falls inside is kept.
#pragma once

#include <cstdint>

#include "tools/art/end_screen.h"

namespace tools {

class ArtWindow {
 public:
  ArtWindow(int64_t firstRow, int64_t firstColumn) : firstRow_(firstRow), firstColumn_(firstColumn) {
    for (size_t at = 0; at < EndScreenBytes; at += 2) {
      cells_[at] = BlankCharacter;
      cells_[at + 1] = BlankAttribute;
    }
  }

  int64_t firstRow() const { return firstRow_; }
  int64_t firstColumn() const { return firstColumn_; }

  // The cell of art row `row`, column `column`; ignored outside the window.
  void Put(int64_t row, int64_t column, uint8_t character, uint8_t attribute) {
    int64_t screenRow = row - firstRow_;
    int64_t screenColumn = column - firstColumn_;
    if (screenRow < 0 || screenRow >= ScreenRows || screenColumn < 0 || screenColumn >= ScreenColumns) {
      return;
    }
    size_t at = static_cast<size_t>(2 * (ScreenColumns * screenRow + screenColumn));
    cells_[at] = character;
    cells_[at + 1] = attribute;
  }

  Bytes Cells() const { return Bytes(cells_, cells_ + EndScreenBytes); }

 private:
  int64_t firstRow_;
  int64_t firstColumn_;
  uint8_t cells_[EndScreenBytes];
};

}  // namespace tools
