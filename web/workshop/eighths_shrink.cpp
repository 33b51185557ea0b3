/*
 * Shrinks by averaging blocks: each output pixel is the rounded mean, channel by channel, of its
 * own block of whole pixels. Up to 8 eighths, the blocks tile the source without gap or overlap.
 */
#include "web/workshop/eighths_shrink.h"

#include <algorithm>
#include <cstdint>

namespace workshop {

tools::RgbaPicture ShrunkToEighths(const tools::RgbaPicture& whole, unsigned eighths) {
  // Adding 7 rounds up: 1001 wide at 4 eighths gives (4004 + 7) / 8 = 501.
  const int width = static_cast<int>((static_cast<long long>(whole.width) * eighths + 7) / 8);
  const int height = static_cast<int>((static_cast<long long>(whole.height) * eighths + 7) / 8);
  tools::RgbaPicture shrunk(width, height);
  shrunk.fileWidth = whole.width;
  shrunk.fileHeight = whole.height;
  shrunk.frames = whole.frames;
  // The span of whole pixels under shrunk pixel `i` of `count` across `side`.
  auto from = [](int i, int side, int count) { return static_cast<int>(static_cast<long long>(i) * side / count); };
  for (int y = 0; y < height; ++y) {
    const int top = from(y, whole.height, height);
    // Keeps at least one row in the block, so the division by count never meets zero.
    const int bottom = std::max(top + 1, from(y + 1, whole.height, height));
    for (int x = 0; x < width; ++x) {
      const int left = from(x, whole.width, width);
      const int right = std::max(left + 1, from(x + 1, whole.width, width));
      uint32_t sums[4] = {};
      for (int v = top; v < bottom; ++v) {
        for (int u = left; u < right; ++u) {
          const uint8_t* pixel = whole.at(u, v);
          for (int c = 0; c < 4; ++c) {
            sums[c] += pixel[c];
          }
        }
      }
      const uint32_t count = static_cast<uint32_t>((bottom - top) * (right - left));
      uint8_t* out = shrunk.at(x, y);
      for (int c = 0; c < 4; ++c) {
        // Half of count rounds to nearest: 7 over 4 pixels gives (7 + 2) / 4 = 2.
        out[c] = static_cast<uint8_t>((sums[c] + count / 2) / count);
      }
    }
  }
  return shrunk;
}

}  // namespace workshop
