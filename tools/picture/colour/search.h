// The nearest of a set of colours in Oklab, found quickly: the colours are
// kept sorted by lightness, and the search walks outwards from the query's
// lightness until no closer colour can remain.
#pragma once

#include <vector>

#include "tools/picture/colour/oklab.h"

namespace tools {

class ColourSearch {
 public:
  explicit ColourSearch(const std::vector<Oklab>& colours);

  // The index (into the colours given) of the nearest; there is at least one.
  int Nearest(const Oklab& query) const;

 private:
  std::vector<Oklab> sorted_;
  std::vector<float> lightness_;
  std::vector<int> original_;
};

}  // namespace tools
