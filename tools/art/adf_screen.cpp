/*
 * Reads ArtWorx art into cells with the palette and font the file carries. The size checks follow
 * the order of the parts, so the message names the part in which the file stops, and they must
 * come before the reads at fixed offsets.
 */
#include "tools/art/adf_screen.h"

namespace tools {
namespace {

constexpr uint8_t Version = 1;
constexpr size_t PaletteAt = 1;
constexpr size_t FontAt = PaletteAt + 192;
constexpr uint8_t TextColourEntries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Result<ArtWithLooks> ReadAdf(const uint8_t* data, size_t size) {
  if (size < 1 || data[0] != Version) {
    return Problem{"byte 0", size < 1 ? std::string("the ADF is empty")
                                      : "the ADF's version byte is " + std::to_string(data[0]) +
                                            ", where ArtWorx writes 1: this is not ArtWorx art, or it is damaged"};
  }
  auto cut = [size](const std::string& what) {
    return Problem{"byte " + std::to_string(size),
                   "the ADF ends within its " + what + ": the file is cut short; save it again from the art editor"};
  };
  if (size < FontAt) {
    return cut("palette");
  }
  // A size of 193 to 4,288 bytes ends in the font; exactly 4,289 passes and gives no cells.
  if (size < AdfCellsAt) {
    return cut("font");
  }
  ArtWithLooks art;
  art.iceColours = true;
  for (uint8_t entry : TextColourEntries) {
    // Three bytes an entry after the version byte: entry 20 starts at 1 + 60 = 61.
    const uint8_t* colour = data + PaletteAt + 3 * entry;
    art.looks.palette.insert(art.looks.palette.end(), colour, colour + 3);
  }
  if (std::optional<Problem> problem = CheckOwnPalette(art.looks.palette.data(), PaletteAt, "ADF")) {
    return *problem;
  }
  art.looks.font = SixteenLineFont(data + FontAt, EndScreenFontHeight, art.looks.notes);
  art.cells.assign(data + AdfCellsAt, data + size);
  return art;
}

}  // namespace tools
