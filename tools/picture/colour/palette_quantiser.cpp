#include "tools/picture/colour/palette_quantiser.h"

#include <algorithm>
#include <queue>

#include "tools/picture/colour/search.h"

namespace tools {
namespace {

inline constexpr int KMeansRounds = 12;

struct Sums {
  double weight = 0;
  double L = 0;
  double a = 0;
  double b = 0;
  double squares = 0;

  void Add(const ColourSample& sample) {
    weight += sample.weight;
    L += sample.weight * sample.lab.L;
    a += sample.weight * sample.lab.a;
    b += sample.weight * sample.lab.b;
    squares += sample.weight * (double(sample.lab.L) * sample.lab.L + double(sample.lab.a) * sample.lab.a +
                                double(sample.lab.b) * sample.lab.b);
  }
  Sums Minus(const Sums& other) const {
    return {weight - other.weight, L - other.L, a - other.a, b - other.b, squares - other.squares};
  }
  double SquaredError() const {
    return weight <= 0 ? 0 : squares - (L * L + a * a + b * b) / weight;
  }
  Oklab Mean() const {
    return {static_cast<float>(L / weight), static_cast<float>(a / weight), static_cast<float>(b / weight)};
  }
};

struct Box {
  int begin = 0;
  int end = 0;
  Sums sums;

  // The box with the larger error is split first; of two with the same
  // error, the one that starts first (boxes never overlap), so that no
  // library's heap decides the palette.
  bool operator<(const Box& other) const {
    double error = sums.SquaredError();
    double otherError = other.sums.SquaredError();
    return error != otherError ? error < otherError : begin > other.begin;
  }
};

float Axis(const Oklab& lab, int axis) {
  return axis == 0 ? lab.L : axis == 1 ? lab.a : lab.b;
}

Sums SumsOf(const std::vector<ColourSample>& samples, const std::vector<int>& order, int begin, int end) {
  Sums sums;
  for (int i = begin; i < end; ++i) {
    sums.Add(samples[static_cast<size_t>(order[static_cast<size_t>(i)])]);
  }
  return sums;
}

// Sorts the box along its widest axis and cuts it where the two halves
// together have the least squared error.
std::pair<Box, Box> Split(const std::vector<ColourSample>& samples, std::vector<int>& order, const Box& box) {
  Oklab mean = box.sums.Mean();
  double spread[3] = {0, 0, 0};
  for (int i = box.begin; i < box.end; ++i) {
    const ColourSample& sample = samples[static_cast<size_t>(order[static_cast<size_t>(i)])];
    for (int axis = 0; axis < 3; ++axis) {
      double d = Axis(sample.lab, axis) - Axis(mean, axis);
      spread[axis] += sample.weight * d * d;
    }
  }
  int axis = static_cast<int>(std::max_element(spread, spread + 3) - spread);
  // Of equal values along the axis, the sample gathered first comes first:
  // one order, whatever the library's sort does with ties.
  std::sort(order.begin() + box.begin, order.begin() + box.end, [&](int p, int q) {
    float ofP = Axis(samples[static_cast<size_t>(p)].lab, axis);
    float ofQ = Axis(samples[static_cast<size_t>(q)].lab, axis);
    return ofP != ofQ ? ofP < ofQ : p < q;
  });
  Sums left;
  double bestError = -1;
  int bestCut = box.begin + 1;
  Sums bestLeft;
  for (int cut = box.begin + 1; cut < box.end; ++cut) {
    left.Add(samples[static_cast<size_t>(order[static_cast<size_t>(cut - 1)])]);
    double error = left.SquaredError() + box.sums.Minus(left).SquaredError();
    if (bestError < 0 || error < bestError) {
      bestError = error;
      bestCut = cut;
      bestLeft = left;
    }
  }
  return {Box{box.begin, bestCut, bestLeft}, Box{bestCut, box.end, box.sums.Minus(bestLeft)}};
}

std::vector<Oklab> MedianCut(const std::vector<ColourSample>& samples, int colours) {
  std::vector<int> order(samples.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<int>(i);
  }
  std::priority_queue<Box> splittable;
  std::vector<Box> done;
  splittable.push(Box{0, static_cast<int>(samples.size()), SumsOf(samples, order, 0, static_cast<int>(samples.size()))});
  while (!splittable.empty() && static_cast<int>(splittable.size() + done.size()) < colours) {
    Box box = splittable.top();
    splittable.pop();
    if (box.end - box.begin < 2 || box.sums.SquaredError() <= 0) {
      done.push_back(box);
      continue;
    }
    auto [first, second] = Split(samples, order, box);
    splittable.push(first);
    splittable.push(second);
  }
  for (; !splittable.empty(); splittable.pop()) {
    done.push_back(splittable.top());
  }
  std::vector<Oklab> means;
  for (const Box& box : done) {
    means.push_back(box.sums.Mean());
  }
  return means;
}

void RefineByKMeans(const std::vector<ColourSample>& samples, std::vector<Oklab>& centroids) {
  std::vector<int> assigned(samples.size(), -1);
  for (int round = 0; round < KMeansRounds; ++round) {
    ColourSearch search(centroids);
    std::vector<Sums> sums(centroids.size());
    size_t changed = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      int nearest = search.Nearest(samples[i].lab);
      changed += nearest != assigned[i];
      assigned[i] = nearest;
      sums[static_cast<size_t>(nearest)].Add(samples[i]);
    }
    for (size_t k = 0; k < centroids.size(); ++k) {
      if (sums[k].weight > 0) {
        centroids[k] = sums[k].Mean();
      }
    }
    if (changed * 1000 < samples.size()) {
      break;
    }
  }
}

}  // namespace

std::vector<ColourSample> GatherColours(const RgbaPicture& canvas) {
  std::vector<int> slot(1 << 18, -1);
  std::vector<Sums> sums;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const uint8_t* pixel = canvas.at(x, y);
      if (pixel[3] < OpaqueAlpha) {
        continue;
      }
      int key = NearestSixBits(pixel[0]) << 12 | NearestSixBits(pixel[1]) << 6 | NearestSixBits(pixel[2]);
      if (slot[static_cast<size_t>(key)] < 0) {
        slot[static_cast<size_t>(key)] = static_cast<int>(sums.size());
        sums.emplace_back();
      }
      sums[static_cast<size_t>(slot[static_cast<size_t>(key)])].Add({OklabOfSrgb(pixel[0], pixel[1], pixel[2]), 1});
    }
  }
  std::vector<ColourSample> samples;
  samples.reserve(sums.size());
  for (const Sums& s : sums) {
    samples.push_back({s.Mean(), static_cast<float>(s.weight)});
  }
  return samples;
}

std::vector<SixBitColour> QuantisePalette(const std::vector<ColourSample>& samples, int colours) {
  if (samples.empty() || colours < 1) {
    return {};
  }
  std::vector<Oklab> centroids = MedianCut(samples, colours);
  RefineByKMeans(samples, centroids);
  std::vector<SixBitColour> palette;
  for (const Oklab& centroid : centroids) {
    SixBitColour colour = SixBitColourOf(centroid);
    if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
      palette.push_back(colour);
    }
  }
  return palette;
}

}  // namespace tools
