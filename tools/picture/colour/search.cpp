/*
 * Sorts a copy of the colours by lightness once, then answers each query by walking up and down
 * from the query's lightness. The three arrays run in step, position for position, and original_
 * turns a sorted position back into the caller's index.
 */
#include "tools/picture/colour/search.h"

#include <algorithm>
#include <numeric>

namespace tools {

ColourSearch::ColourSearch(const std::vector<Oklab>& colours) : original_(colours.size()) {
  std::iota(original_.begin(), original_.end(), 0);
  std::stable_sort(original_.begin(), original_.end(),
                   [&](int p, int q) { return colours[static_cast<size_t>(p)].L < colours[static_cast<size_t>(q)].L; });
  for (int index : original_) {
    sorted_.push_back(colours[static_cast<size_t>(index)]);
    lightness_.push_back(colours[static_cast<size_t>(index)].L);
  }
}

int ColourSearch::Nearest(const Oklab& query) const {
  int count = static_cast<int>(sorted_.size());
  int up = static_cast<int>(std::lower_bound(lightness_.begin(), lightness_.end(), query.L) - lightness_.begin());
  int down = up - 1;
  // A query lighter than every colour has nothing above it, so it starts from the last one.
  int best = up < count ? up : down;
  float bestDistance = DistanceSquared(query, sorted_[static_cast<size_t>(best)]);
  bool upOpen = true;
  bool downOpen = true;
  while (upOpen || downOpen) {
    if (upOpen) {
      if (up >= count) {
        upOpen = false;
      } else {
        float dL = lightness_[static_cast<size_t>(up)] - query.L;
        // The squared lightness difference alone is a lower bound of the distance and cannot
        // shrink further up, so no later colour on this side can win. With equal a and b,
        // lightnesses 0.2, 0.5, 0.9 and a query of 0.6, up closes at 0.9 and down finds 0.5.
        if (dL * dL >= bestDistance) {
          upOpen = false;
        } else {
          float distance = DistanceSquared(query, sorted_[static_cast<size_t>(up)]);
          if (distance < bestDistance) {
            bestDistance = distance;
            best = up;
          }
          ++up;
        }
      }
    }
    if (downOpen) {
      if (down < 0) {
        downOpen = false;
      } else {
        float dL = query.L - lightness_[static_cast<size_t>(down)];
        if (dL * dL >= bestDistance) {
          downOpen = false;
        } else {
          float distance = DistanceSquared(query, sorted_[static_cast<size_t>(down)]);
          if (distance < bestDistance) {
            bestDistance = distance;
            best = down;
          }
          --down;
        }
      }
    }
  }
  return original_[static_cast<size_t>(best)];
}

}  // namespace tools
