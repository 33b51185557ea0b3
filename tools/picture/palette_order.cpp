/*
 * Gives each colour number its palette entry so that the block comes out shorter. A byte standing
 * alone costs one byte up to 192 but two above, so the colours that most often stand alone get the
 * lowest free entries. LoneCounts does the counting along the same plane rows as the encoder, and
 * AssignEntries sorts by it, fills the palette and renumbers the pixels.
 */
#include "tools/picture/palette_order.h"

#include <algorithm>
#include <numeric>

#include "tools/picture/encoder.h"
#include "tools/picture/rules.h"

namespace tools {
namespace {

bool IsFixed(int entry) {
  return std::any_of(FixedEntries.begin(), FixedEntries.end(),
                     [&](const FixedEntry& fixed) { return fixed.entry == entry; });
}

std::vector<uint8_t> MakeFreeEntries() {
  std::vector<uint8_t> entries;
  for (int entry = 1; entry < 256; ++entry) {
    if (!IsFixed(entry)) {
      entries.push_back(static_cast<uint8_t>(entry));
    }
  }
  return entries;
}

// How often each colour number would stand alone in a plane row: a stretch
// of L equal bytes is coded in pieces of 63, and a piece of one byte is left
// when L mod 63 is 1.
std::vector<long> LoneCounts(const ColourNumbers& numbers, size_t colours) {
  std::vector<long> lone(colours + 1, 0);
  for (int plane = 0; plane < PlaneCount; ++plane) {
    for (int y = 0; y < PictureHeight; ++y) {
      // Expects 640 x 200 numbers, row by row, none above the palette's size, since each one
      // indexes the counts.
      const uint8_t* row = &numbers[static_cast<size_t>(y * PictureWidth)];
      int k = 0;
      while (k < PlaneRowBytes) {
        uint8_t value = row[PlaneCount * k + plane];
        int end = k + 1;
        while (end < PlaneRowBytes && row[PlaneCount * end + plane] == value) {
          ++end;
        }
        // Stretches of 1, 64 and 127 leave a single byte; one of 63 or 126 leaves none.
        if ((end - k) % LongestRun == 1) {
          ++lone[value];
        }
        k = end;
      }
    }
  }
  return lone;
}

}  // namespace

const std::vector<uint8_t>& FreeEntries() {
  static const std::vector<uint8_t> entries = MakeFreeEntries();
  return entries;
}

IndexedPicture AssignEntries(const ColourNumbers& numbers, const std::vector<SixBitColour>& palette) {
  std::vector<long> lone = LoneCounts(numbers, palette.size());
  // Holds colour numbers, which start at 1, so colour n is palette[n - 1]. There must be no more
  // colours than free entries.
  std::vector<size_t> order(palette.size());
  std::iota(order.begin(), order.end(), size_t{1});
  // Equal counts keep their number order, so the same input gives the same palette.
  std::stable_sort(order.begin(), order.end(), [&](size_t p, size_t q) { return lone[p] > lone[q]; });

  IndexedPicture picture;
  for (const FixedEntry& fixed : FixedEntries) {
    std::copy(fixed.colour.begin(), fixed.colour.end(), picture.palette.begin() + 3 * fixed.entry);
  }
  // Number 0 is not in the order, so its entry stays 0, the background.
  uint8_t entryOf[256] = {};
  for (size_t i = 0; i < order.size(); ++i) {
    uint8_t entry = FreeEntries()[i];
    entryOf[order[i]] = entry;
    const SixBitColour& colour = palette[order[i] - 1];
    picture.palette[3u * entry] = colour.r;
    picture.palette[3u * entry + 1] = colour.g;
    picture.palette[3u * entry + 2] = colour.b;
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    picture.pixels[i] = entryOf[numbers[i]];
  }
  return picture;
}

}  // namespace tools
