/*
 * Reads the file front to back with one offset, `at`, through the header, the optional palette and
 * font, and the cells. A part has no stored position, so each must be stepped over in full before
 * the next can be found. Every part is measured against the bytes left before it is read. Plain
 * and run-coded cells come out in the same form.
 */
#include "tools/art/xbin_screen.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tools {
namespace {

constexpr uint8_t PaletteFlag = 0x01;
constexpr uint8_t FontFlag = 0x02;
constexpr uint8_t CompressFlag = 0x04;
constexpr uint8_t IceFlag = 0x08;
constexpr uint8_t FiveHundredTwelveFlag = 0x10;
constexpr size_t PaletteBytes = 48;
constexpr uint8_t RunKind = 0xC0;
constexpr uint8_t RunCount = 0x3F;

Problem CutShort(size_t at, const std::string& what) {
  return Problem{"byte " + std::to_string(at), "the XBin ends within its " + what +
                                                    ": the file is cut short; save it again from the art editor"};
}

}  // namespace

bool IsXBin(const uint8_t* data, size_t size) {
  return size >= 5 && data[0] == 'X' && data[1] == 'B' && data[2] == 'I' && data[3] == 'N' && data[4] == 0x1A;
}

Result<XBinArt> ReadXBin(const uint8_t* data, size_t size) {
  if (size < XBinHeaderBytes) {
    return CutShort(size, "header");
  }
  XBinArt art;
  // Low byte first: 50h 00h is 80.
  art.width = data[5] | data[6] << 8;
  art.height = data[7] | data[8] << 8;
  uint8_t fontRows = data[9];
  uint8_t flags = data[10];
  art.iceColours = flags & IceFlag;
  if (art.width == 0 || art.height == 0) {
    return Problem{"byte 5", "the XBin is " + std::to_string(art.width) + " x " + std::to_string(art.height) +
                                 " cells: there is no art in it"};
  }
  size_t at = XBinHeaderBytes;
  if (flags & PaletteFlag) {
    if (size - at < PaletteBytes) {
      return CutShort(size, "palette");
    }
    if (std::optional<Problem> problem = CheckOwnPalette(data + at, at, "XBin")) {
      return *problem;
    }
    art.looks.palette.assign(data + at, data + at + PaletteBytes);
    at += PaletteBytes;
  }
  if (flags & FontFlag) {
    // The glyph height matters only when a font follows; without the flag the header's value is
    // not looked at.
    if (fontRows == 0 || fontRows > LargestFontHeight) {
      return Problem{"byte 9", "the XBin's header gives its font " + std::to_string(fontRows) +
                                   " lines a glyph, where a font has 1..32: the header is damaged"};
    }
    bool wide = flags & FiveHundredTwelveFlag;
    // At 16 lines a glyph this is 4,096 bytes, or 8,192 with 512 characters. `at` must pass all of
    // them, though only the first half of a wide font is used.
    size_t fontBytes = static_cast<size_t>(fontRows) * (wide ? 512 : 256);
    if (size - at < fontBytes) {
      return CutShort(size, "font");
    }
    art.looks.font = SixteenLineFont(data + at, fontRows, art.looks.notes);
    if (wide) {
      art.looks.notes.push_back("its font has 512 characters: the end screen loads the first 256, and "
                                "characters with attribute bit 3 set show from them too");
    }
    at += fontBytes;
  }
  // Two bytes a cell: 80 x 25 gives 4,000.
  size_t cellBytes = static_cast<size_t>(2 * art.width * art.height);
  if (!(flags & CompressFlag)) {
    if (size - at < cellBytes) {
      return CutShort(size, "cells");
    }
    art.cells.assign(data + at, data + at + cellBytes);
    return art;
  }
  art.cells.reserve(cellBytes);
  while (art.cells.size() < cellBytes) {
    if (at >= size) {
      return CutShort(size, "cells");
    }
    uint8_t run = data[at++];
    // 1 to 64 cells, cut to those still wanted, so a run that goes too far stops at the last cell
    // and the result is exactly `cellBytes` long. It is at least 1, since the loop goes on only
    // while a cell is wanted.
    size_t count = std::min<size_t>((run & RunCount) + 1u, (cellBytes - art.cells.size()) / 2);
    uint8_t kind = run & RunKind;
    // `fixed` bytes are stored once a run, `perCell` bytes for each cell. The count byte 43h is
    // kind 40h with 4 cells: 1 + 4 x 1 = 5 bytes follow it.
    size_t fixed = kind == 0x00 ? 0 : kind == RunKind ? 2 : 1;
    size_t perCell = 2 - fixed;
    if (size - at < fixed + perCell * count) {
      return CutShort(size, "cells");
    }
    // Both are read whatever the kind, and the switch uses only those that repeat. The length test
    // has made sure of these bytes: even a run in which nothing repeats has two.
    uint8_t character = data[at];
    uint8_t attribute = kind == RunKind ? data[at + 1] : data[at];
    at += fixed;
    for (size_t cell = 0; cell < count; ++cell) {
      switch (kind) {
        case 0x00:
          art.cells.push_back(data[at]);
          art.cells.push_back(data[at + 1]);
          at += 2;
          break;
        case 0x40:  // the character repeats
          art.cells.push_back(character);
          art.cells.push_back(data[at++]);
          break;
        case 0x80:  // the attribute repeats
          art.cells.push_back(data[at++]);
          art.cells.push_back(attribute);
          break;
        default:
          art.cells.push_back(character);
          art.cells.push_back(attribute);
          break;
      }
    }
  }
  return art;
}

}  // namespace tools
