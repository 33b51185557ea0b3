/*
 * Scales a picture by working out the source column of each output column once, then filling each
 * row through that table or copying the row above.
 */
#include "front/scaled_picture.h"

#include <cstring>

namespace front {

PictureView ScalePicture(const PictureView& source, PictureSize size, std::vector<uint8_t>& out) {
  const size_t width = size_t(size.width);
  out.resize(width * size_t(size.height));
  std::vector<int> columns(width);
  for (size_t x = 0; x < width; ++x) columns[x] = int(int64_t(x) * source.width / size.width);
  int previousRow = -1;
  for (int y = 0; y < size.height; ++y) {
    uint8_t* row = out.data() + size_t(y) * width;
    const int sourceRow = int(int64_t(y) * source.height / size.height);
    // Row 0 never gets here, as previousRow starts at -1. From 200 to 400 rows, row 1 copies row 0
    // and row 2 reads source row 1.
    if (sourceRow == previousRow) {
      std::memcpy(row, row - width, width);
      continue;
    }
    const uint8_t* from = source.dacEntries + size_t(sourceRow) * size_t(source.width);
    for (size_t x = 0; x < width; ++x) row[x] = from[columns[x]];
    previousRow = sourceRow;
  }
  return {size.width, size.height, out.data()};
}

}  // namespace front
