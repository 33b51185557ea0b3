// DOS services 02h (character output, echoed like the BIOS teletype unless
// standard output is redirected) and 4Ch (terminate).
#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr uint8_t Bell = 0x07;
constexpr uint8_t Backspace = 0x08;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t Blank = 0x20;
constexpr uint32_t TextBase = LinearAddress(0xB800, 0);
constexpr Dots CursorUpdateCost = 4 * PortAccessCost;  // two words to 3D4h

uint32_t CellAddress(int row, int column) {
  return TextBase + static_cast<uint32_t>(2 * (TextColumns * row + column));
}

}  // namespace

void Machine::WriteCharacter(uint8_t character) {
  polls_ = {};
  if (observer_) {
    observer_->OnDosOutput(character);
  }
  // Redirected output costs the call all the same, but touches no screen.
  uint32_t written = dosOutputShown_ ? Teletype(character) : 0;
  Advance(written * MemoryAccessCost + CursorUpdateCost);
}

void Machine::Terminate(uint8_t exitCode) {
  throw ProgramExit{exitCode};
}

uint32_t Machine::Teletype(uint8_t character) {
  // The cursor moves in every mode; characters are drawn in text mode only.
  bool text = bios_.modeKnown && !vga_->graphics.Graphics();
  int row = bios_.cursorRow;
  int column = bios_.cursorColumn;
  uint32_t written = 0;
  switch (character) {
    case Bell:
      return 0;
    case Backspace:
      column = column > 0 ? column - 1 : 0;
      break;
    case CarriageReturn:
      column = 0;
      break;
    case LineFeed:
      ++row;
      break;
    default:
      if (text) {
        WriteLinear(CellAddress(row, column), character);
        ++written;
      }
      if (++column == TextColumns) {
        column = 0;
        ++row;
      }
      break;
  }
  if (row == TextRows) {
    row = TextRows - 1;
    if (text) {
      written += ScrollTextUp();
    }
  }
  PlaceCursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  return written;
}

uint32_t Machine::ScrollTextUp() {
  // The new bottom row takes the attribute under the cursor.
  uint8_t attribute = ReadLinear(CellAddress(bios_.cursorRow, bios_.cursorColumn) + 1);
  for (int row = 1; row < TextRows; ++row) {
    for (uint32_t byte = 0; byte < 2 * TextColumns; ++byte) {
      WriteLinear(CellAddress(row - 1, 0) + byte, ReadLinear(CellAddress(row, 0) + byte));
    }
  }
  for (int column = 0; column < TextColumns; ++column) {
    WriteLinear(CellAddress(TextRows - 1, column), Blank);
    WriteLinear(CellAddress(TextRows - 1, column) + 1, attribute);
  }
  return TextBytes;
}

}  // namespace pc
