/*
 * Resamples in two passes, since an area average splits into a sum across and a sum down.
 * Footprints finds, for one axis, the source pixels under each output pixel and their weights.
 * ResampleArea sums along the rows into a float buffer of premultiplied linear colour, then down
 * its columns, and turns the result into sRGB bytes only at the end, so nothing is rounded to 8
 * bits in between.
 */
#include "tools/picture/area_resample.h"

#include <algorithm>
#include <cmath>

#include "tools/picture/colour/oklab.h"

namespace tools {
namespace {

// The source pixels that one output pixel covers, and how much of each.
struct Footprint {
  int first = 0;
  std::vector<float> weights;
};

// Weights for one axis, scaled to add up to 1. Shrinking 3 pixels to 2 gives a step of 1.5: output
// 0 covers 0 to 1.5, so pixels 0 and 1 weigh 2/3 and 1/3.
std::vector<Footprint> Footprints(double start, double length, int outputs, int sourceSize) {
  std::vector<Footprint> footprints(static_cast<size_t>(outputs));
  double step = length / outputs;
  for (int i = 0; i < outputs; ++i) {
    double from = start + step * i;
    // Worked out from i, not accumulated, so each end equals the next start exactly.
    double to = start + step * (i + 1);
    int first = std::max(0, static_cast<int>(std::floor(from)));
    int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(to)) - 1);
    Footprint& footprint = footprints[static_cast<size_t>(i)];
    double total = 0;
    for (int j = first; j <= last; ++j) {
      double overlap = std::min<double>(to, j + 1) - std::max<double>(from, j);
      // Rounding of the step must not give a neighbour a sliver of weight.
      if (overlap < 1e-9 * step) {
        overlap = 0;
      }
      // A leading pixel without overlap moves first on, because weights[0] must belong to first.
      if (footprint.weights.empty() && overlap == 0) {
        ++first;
        continue;
      }
      footprint.weights.push_back(static_cast<float>(overlap));
      total += overlap;
    }
    footprint.first = first;
    while (!footprint.weights.empty() && footprint.weights.back() == 0) {
      footprint.weights.pop_back();
    }
    if (total <= 0) {
      footprint.weights.clear();
    }
    for (float& weight : footprint.weights) {
      // Dividing by the overlap found, not by step, keeps edge pixels from fading where the area
      // overhangs the source.
      weight = static_cast<float>(weight / total);
    }
  }
  return footprints;
}

}  // namespace

RgbaPicture ResampleArea(const RgbaPicture& source, const SourceArea& area, int width, int height) {
  return ResampleArea(source, area, width, height, {0, 0, width, height});
}

RgbaPicture ResampleArea(const RgbaPicture& source, const SourceArea& area, int width, int height,
                         const OutputWindow& window) {
  // Built for the whole output, not the window, so a windowed pixel gets the weights of a full
  // run.
  std::vector<Footprint> columns = Footprints(area.left, area.width, width, source.width);
  std::vector<Footprint> rows = Footprints(area.top, area.height, height, source.height);
  const int left = std::max(0, window.left);
  const int right = std::min(width, window.left + window.width);
  const int top = std::max(0, window.top);
  const int bottom = std::min(height, window.top + window.height);
  RgbaPicture result(width, height);
  if (left >= right || top >= bottom) {
    return result;
  }
  int firstRow = source.height;
  int endRow = 0;
  for (int y = top; y < bottom; ++y) {
    const Footprint& row = rows[static_cast<size_t>(y)];
    firstRow = std::min(firstRow, row.first);
    endRow = std::max(endRow, row.first + static_cast<int>(row.weights.size()));
  }
  // Across first: every source row that is used, at the output's width.
  size_t across = static_cast<size_t>(width) * 4;
  // Holds only the rows in use: with firstRow 10, source row 12 is at index 2.
  std::vector<float> narrowed(across * static_cast<size_t>(std::max(0, endRow - firstRow)));
  for (int y = firstRow; y < endRow; ++y) {
    float* out = &narrowed[across * static_cast<size_t>(y - firstRow)];
    for (int x = left; x < right; ++x) {
      const Footprint& column = columns[static_cast<size_t>(x)];
      float sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < column.weights.size(); ++k) {
        const uint8_t* pixel = source.at(column.first + static_cast<int>(k), y);
        // Weighting by alpha keeps the colour of transparent pixels out of the mean.
        float alpha = pixel[3] / 255.0f * column.weights[k];
        sum[0] += LinearOfSrgb(pixel[0]) * alpha;
        sum[1] += LinearOfSrgb(pixel[1]) * alpha;
        sum[2] += LinearOfSrgb(pixel[2]) * alpha;
        sum[3] += alpha;
      }
      std::copy(sum, sum + 4, out + 4 * x);
    }
  }
  for (int y = top; y < bottom; ++y) {
    const Footprint& row = rows[static_cast<size_t>(y)];
    for (int x = left; x < right; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < row.weights.size(); ++k) {
        const float* value = &narrowed[across * static_cast<size_t>(row.first + static_cast<int>(k) - firstRow) +
                                       4 * static_cast<size_t>(x)];
        for (int c = 0; c < 4; ++c) {
          sum[c] += value[c] * row.weights[k];
        }
      }
      uint8_t* pixel = result.at(x, y);
      if (sum[3] * 255.0f < TransparentBelow - 0.5f) {
        continue;
      }
      float coverage = std::min(sum[3], 1.0f);
      for (int c = 0; c < 3; ++c) {
        // Dividing by the summed alpha undoes the premultiplication before the sRGB conversion;
        // coverage then darkens the result. White at half coverage becomes about 128.
        pixel[c] = static_cast<uint8_t>(std::lround(SrgbOfLinear(sum[c] / sum[3]) * coverage));
      }
      pixel[3] = 0xFF;
    }
  }
  return result;
}

}  // namespace tools
