#include "tools/picture/colour/palette_quantiser.h"

#include <algorithm>
#include <queue>
#include <utility>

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

// Box indices, the box with the larger error first (see Box).
struct ByError {
  const std::vector<Box>* boxes;
  bool operator()(int p, int q) const { return (*boxes)[static_cast<size_t>(p)] < (*boxes)[static_cast<size_t>(q)]; }
};

using Splittable = std::priority_queue<int, std::vector<int>, ByError>;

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

// The median cut's run as far as it has gone: every box it made (the whole
// picture's first, a split's halves one after the other) and its steps,
// each of which took the box of the largest error and split it or, if it
// could not be split, set it aside.
struct PaletteQuantiser::MedianCut {
  struct Step {
    int box = 0;
    int firstHalf = -1;  // -1: set aside
  };
  std::vector<Box> boxes;
  std::vector<Step> steps;
  std::vector<int> order;  // the samples, each box's a range of it
  Splittable splittable{ByError{&boxes}};
  int setAside = 0;

  explicit MedianCut(const std::vector<ColourSample>& samples) : order(samples.size()) {
    for (size_t i = 0; i < order.size(); ++i) {
      order[i] = static_cast<int>(i);
    }
    boxes.push_back(Box{0, static_cast<int>(samples.size()), SumsOf(samples, order, 0, static_cast<int>(samples.size()))});
    splittable.push(0);
  }

  // Runs on until there are `colours` boxes, or no box can be split.
  void Extend(const std::vector<ColourSample>& samples, int colours) {
    while (!splittable.empty() && static_cast<int>(splittable.size()) + setAside < colours) {
      int index = splittable.top();
      splittable.pop();
      Box box = boxes[static_cast<size_t>(index)];
      if (box.end - box.begin < 2 || box.sums.SquaredError() <= 0) {
        ++setAside;
        steps.push_back({index, -1});
        continue;
      }
      auto [first, second] = Split(samples, order, box);
      int firstHalf = static_cast<int>(boxes.size());
      boxes.push_back(first);
      boxes.push_back(second);
      splittable.push(firstHalf);
      splittable.push(firstHalf + 1);
      steps.push_back({index, firstHalf});
    }
  }

  // The means of the boxes the cut has at `colours`: those set aside in
  // their order, then the others from the largest error down.
  std::vector<Oklab> MeansAt(const std::vector<ColourSample>& samples, int colours) {
    Extend(samples, colours);
    Splittable left{ByError{&boxes}};
    left.push(0);
    std::vector<int> aside;
    for (size_t next = 0; next < steps.size() && !left.empty() && static_cast<int>(left.size() + aside.size()) < colours;
         ++next) {
      const Step& step = steps[next];
      left.pop();  // the step's box: the order is the same as the run's
      if (step.firstHalf < 0) {
        aside.push_back(step.box);
      } else {
        left.push(step.firstHalf);
        left.push(step.firstHalf + 1);
      }
    }
    for (; !left.empty(); left.pop()) {
      aside.push_back(left.top());
    }
    std::vector<Oklab> means;
    for (int index : aside) {
      means.push_back(boxes[static_cast<size_t>(index)].sums.Mean());
    }
    return means;
  }
};

PaletteQuantiser::PaletteQuantiser(std::vector<ColourSample> samples) : samples_(std::move(samples)) {}

PaletteQuantiser::~PaletteQuantiser() = default;

std::vector<SixBitColour> PaletteQuantiser::Palette(int colours) {
  if (samples_.empty() || colours < 1) {
    return {};
  }
  if (!cut_) {
    cut_ = std::make_unique<MedianCut>(samples_);
  }
  std::vector<Oklab> centroids = cut_->MeansAt(samples_, colours);
  RefineByKMeans(samples_, centroids);
  std::vector<SixBitColour> palette;
  for (const Oklab& centroid : centroids) {
    SixBitColour colour = SixBitColourOf(centroid);
    if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
      palette.push_back(colour);
    }
  }
  return palette;
}

std::vector<ColourSample> GatherColours(const RgbaPicture& canvas) {
  return GatherColours(canvas, OklabOfPixels(canvas));
}

std::vector<ColourSample> GatherColours(const RgbaPicture& canvas, const PixelColours& pixels) {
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
      sums[static_cast<size_t>(slot[static_cast<size_t>(key)])].Add(
          {pixels[static_cast<size_t>(y) * static_cast<size_t>(canvas.width) + static_cast<size_t>(x)], 1});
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
  return PaletteQuantiser(samples).Palette(colours);
}

}  // namespace tools
