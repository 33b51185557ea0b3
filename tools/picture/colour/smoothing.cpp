/*
 * Recolours a pixel when enough of its eight neighbours share another, similar colour, which
 * removes lone specks. The level picks how many must agree, how close the colours must be and how
 * many passes run, each on the result of the one before. Transparent pixels neither change nor
 * vote, and the outermost rows and columns stay as they are.
 */
#include "tools/picture/colour/smoothing.h"

#include <cmath>

namespace tools {
namespace {

struct Strength {
  int neighbours;     // at least this many of the eight share the colour
  float closeness;    // and it is at most this far away in Oklab
  int passes;
};

// Indexed by level. Level 2 asks for four neighbours within 0.12, twice over; level 0 has no
// passes.
inline constexpr Strength Strengths[MostSmoothing + 1] = {{9, 0, 0}, {5, 0.06f, 1}, {4, 0.12f, 2}};

ColourNumbers SmoothOnce(const ColourNumbers& numbers, int width, int height, const std::vector<Oklab>& colours,
                         const Strength& strength) {
  // Votes are read from the unchanged input, so the result does not depend on the scan order.
  ColourNumbers smoothed = numbers;
  auto at = [&](int x, int y) { return numbers[static_cast<size_t>(y * width + x)]; };
  for (int y = 1; y + 1 < height; ++y) {
    for (int x = 1; x + 1 < width; ++x) {
      uint8_t own = at(x, y);
      if (own == 0) {
        continue;
      }
      uint8_t neighbours[8] = {at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1), at(x - 1, y),
                               at(x + 1, y),     at(x - 1, y + 1), at(x, y + 1), at(x + 1, y + 1)};
      uint8_t best = own;
      int bestCount = 0;
      for (int i = 0; i < 8; ++i) {
        uint8_t candidate = neighbours[i];
        if (candidate == 0 || candidate == own) {
          continue;
        }
        int count = 0;
        for (uint8_t other : neighbours) {
          count += other == candidate;
        }
        // Of equal counts the first in the neighbours' order wins, as in a four-to-four split at
        // level 2.
        if (count > bestCount) {
          bestCount = count;
          best = candidate;
        }
      }
      if (bestCount < strength.neighbours) {
        continue;
      }
      // Only the winner's closeness is tested; if it is too far, no runner-up is tried.
      float distance = std::sqrt(DistanceSquared(colours[own - 1u], colours[best - 1u]));
      if (distance <= strength.closeness) {
        smoothed[static_cast<size_t>(y * width + x)] = best;
      }
    }
  }
  return smoothed;
}

}  // namespace

void SmoothColours(ColourNumbers& numbers, int width, int height, const std::vector<SixBitColour>& palette,
                   int level) {
  if (level <= 0) {
    return;
  }
  std::vector<Oklab> colours;
  for (const SixBitColour& colour : palette) {
    colours.push_back(OklabOf(colour));
  }
  const Strength& strength = Strengths[level > MostSmoothing ? MostSmoothing : level];
  for (int pass = 0; pass < strength.passes; ++pass) {
    numbers = SmoothOnce(numbers, width, height, colours, strength);
  }
}

}  // namespace tools
