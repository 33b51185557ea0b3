/*
 * Copies the part of a cell array that the window covers and returns the height of the whole art,
 * by which the caller can tell a window placed below it.
 */
#include "tools/art/bin_screen.h"

#include <algorithm>
#include <string>

namespace tools {

Result<int64_t> DrawBinArt(const uint8_t* data, size_t size, int64_t width, ArtWindow& window) {
  size_t rowBytes = static_cast<size_t>(2 * width);
  // With 80 columns a row is 160 bytes: 4,000 bytes pass as 25 rows, 4,001 are refused.
  if (size == 0 || size % rowBytes != 0) {
    return Problem{"", "holds " + std::to_string(size) + " bytes of cells, not whole rows of " +
                           std::to_string(width) + " cells (" + std::to_string(rowBytes) +
                           " bytes: character and attribute each); save the art again as .BIN " + 
                           "(with a SAUCE record if it is not 80 columns wide)"};
  }
  int64_t rows = static_cast<int64_t>(size / rowBytes);
  int64_t lastRow = std::min<int64_t>(rows, window.firstRow() + ScreenRows);
  // A window that starts below the last row runs no turn and stays blank.
  for (int64_t row = window.firstRow(); row < lastRow; ++row) {
    for (int64_t column = window.firstColumn(); column < std::min<int64_t>(width, window.firstColumn() + ScreenColumns);
         ++column) {
      size_t at = static_cast<size_t>(row) * rowBytes + static_cast<size_t>(2 * column);
      window.Put(row, column, data[at], data[at + 1]);
    }
  }
  return rows;
}

}  // namespace tools
