/*
 * Decodes an iCE Draw file into plain cells plus its own font and palette. The fixed-size trailer
 * is located from the end of the file, and everything between it and the header is read as cells,
 * single or in runs. The cells are then padded to whole rows, so the height follows from their
 * number and the header's row words are not read. Damaged input comes back as a Problem naming a
 * byte offset.
 */
#include "tools/art/idf_screen.h"

#include "tools/common/little_endian.h"

namespace tools {
namespace {

constexpr uint8_t RunCharacter = 0x01;
constexpr uint8_t RunAttribute = 0x00;
constexpr uint8_t PadCharacter = 0x20;
constexpr uint8_t PadAttribute = 0x0F;
// As many cells as the largest end-screen file could hold.
constexpr size_t LargestCellBytes = size_t{4} << 20;

}  // namespace

// The size is tested first, so shorter data is never indexed.
bool IsIdf(const uint8_t* data, size_t size) {
  return size >= 4 && data[0] == 0x04 && data[1] == '1' && data[2] == '.' && data[3] == '4';
}

Result<ArtWithLooks> ReadIdf(const uint8_t* data, size_t size) {
  if (!IsIdf(data, size)) {
    return Problem{"byte 0", "does not begin with 04h and \"1.4\", as an iCE Draw file does: this is not iCE "
                             "Draw art, or it is damaged"};
  }
  // This also keeps the subtraction that gives cellsEnd from wrapping: at the least size, 12 +
  // 4,096 + 48 = 4,156 bytes, cellsEnd is 12 and there are no cells.
  if (size < IdfHeaderBytes + IdfTrailerBytes) {
    return Problem{"byte " + std::to_string(size),
                   "the IDF is " + std::to_string(size) + " bytes, less than its header, font and palette (" +
                       std::to_string(IdfHeaderBytes + IdfTrailerBytes) +
                       "): the file is cut short; save it again from the art editor"};
  }
  uint16_t x1 = ReadWord(data + 4);
  uint16_t x2 = ReadWord(data + 8);
  if (x2 < x1) {
    return Problem{"byte 4", "the IDF's header gives columns " + std::to_string(x1) + ".." + std::to_string(x2) +
                                 ", the last before the first: the header is damaged"};
  }
  ArtWithLooks art;
  art.width = x2 - x1 + 1;
  art.iceColours = true;
  size_t cellsEnd = size - IdfTrailerBytes;
  for (size_t at = IdfHeaderBytes; at < cellsEnd;) {
    if (cellsEnd - at < 2) {
      return Problem{"byte " + std::to_string(at), "the IDF's cells end within a cell: the file is damaged"};
    }
    // Both bytes must match to start a run, so a literal 01h 00h cell can only be stored as the
    // repeated cell of one.
    if (data[at] != RunCharacter || data[at + 1] != RunAttribute) {
      art.cells.insert(art.cells.end(), data + at, data + at + 2);
      at += 2;
      continue;
    }
    if (cellsEnd - at < 6) {
      return Problem{"byte " + std::to_string(at), "the IDF's cells end within a run: the file is damaged"};
    }
    // For example, 01 00 05 00 41 07 gives five cells of character 41h with attribute 07h. A count
    // of 0 adds nothing, and the six bytes are still skipped.
    uint16_t count = ReadWord(data + at + 2);
    // Checked before the run is expanded, since six bytes can ask for as many as 65,535 cells.
    if (art.cells.size() + 2u * count > LargestCellBytes) {
      return Problem{"byte " + std::to_string(at), "the IDF's runs make more than " +
                                                       std::to_string(LargestCellBytes / 2) +
                                                       " cells, far more than art has: the file is damaged"};
    }
    for (uint16_t i = 0; i < count; ++i) {
      art.cells.push_back(data[at + 4]);
      art.cells.push_back(data[at + 5]);
    }
    at += 6;
  }
  size_t rowBytes = static_cast<size_t>(2 * art.width);
  // A last row cut short (or no cells at all) is filled with blanks.
  while (art.cells.empty() || art.cells.size() % rowBytes != 0) {
    art.cells.push_back(PadCharacter);
    art.cells.push_back(PadAttribute);
  }
  art.looks.font = SixteenLineFont(data + cellsEnd, EndScreenFontHeight, art.looks.notes);
  const uint8_t* palette = data + cellsEnd + EndScreenFontBytes;
  // The offset passed is the palette's place in the file, for the message.
  if (std::optional<Problem> problem = CheckOwnPalette(palette, cellsEnd + EndScreenFontBytes, "IDF")) {
    return *problem;
  }
  art.looks.palette.assign(palette, palette + EndScreenPaletteBytes);
  return art;
}

}  // namespace tools
