#include "tools/picture/colour/search.h"

#include <algorithm>
#include <limits>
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
  return Walk<false>(query).nearest;
}

ColourSearch::Two ColourSearch::NearestTwo(const Oklab& query) const {
  return Walk<true>(query);
}

// Walks outwards both ways from the query's lightness, up before down at
// each step, each way until its lightness alone is as far as the nearest so
// far; of equal distances the first met wins. With the second, each way
// goes on until it is as far as the second nearest: the colours met beyond
// are no nearer than the nearest, so the nearest is the same.
template <bool WithSecond>
ColourSearch::Two ColourSearch::Walk(const Oklab& query) const {
  int count = static_cast<int>(sorted_.size());
  int up = static_cast<int>(std::lower_bound(lightness_.begin(), lightness_.end(), query.L) - lightness_.begin());
  int down = up - 1;
  int best = up < count ? up : down;
  const int start = best;
  float bestDistance = DistanceSquared(query, sorted_[static_cast<size_t>(best)]);
  float second = std::numeric_limits<float>::infinity();
  auto visit = [&](int at) {
    float distance = DistanceSquared(query, sorted_[static_cast<size_t>(at)]);
    if (distance < bestDistance) {
      if constexpr (WithSecond) {
        second = bestDistance;
      }
      bestDistance = distance;
      best = at;
    } else if constexpr (WithSecond) {
      if (at != start && distance < second) {
        second = distance;
      }
    }
  };
  auto bound = [&] { return WithSecond ? second : bestDistance; };
  bool upOpen = true;
  bool downOpen = true;
  while (upOpen || downOpen) {
    if (upOpen) {
      if (up >= count) {
        upOpen = false;
      } else {
        float dL = lightness_[static_cast<size_t>(up)] - query.L;
        if (dL * dL >= bound()) {
          upOpen = false;
        } else {
          visit(up);
          ++up;
        }
      }
    }
    if (downOpen) {
      if (down < 0) {
        downOpen = false;
      } else {
        float dL = query.L - lightness_[static_cast<size_t>(down)];
        if (dL * dL >= bound()) {
          downOpen = false;
        } else {
          visit(down);
          --down;
        }
      }
    }
  }
  return {original_[static_cast<size_t>(best)], bestDistance, second};
}

template ColourSearch::Two ColourSearch::Walk<false>(const Oklab&) const;
template ColourSearch::Two ColourSearch::Walk<true>(const Oklab&) const;

}  // namespace tools
