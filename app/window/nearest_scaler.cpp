#include "app/window/nearest_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {
namespace {

// Each source pixel of a row is stored as four copies at once where no
// source pixel covers more than four output columns: the next store
// overwrites what runs past its own.
constexpr int StoreWidth = 4;
// Spans of fewer output pixels than this are drawn into each output row
// rather than copied from the first.
constexpr int ShortestCopy = 64;

// The first output line showing source line i when `source` lines are
// spread over `out`: the first o with o * source / out == i.
std::vector<int> Starts(int source, int out) {
  std::vector<int> starts(size_t(source) + 1);
  for (int i = 0; i <= source; ++i) {
    starts[size_t(i)] = int((int64_t(i) * out + source - 1) / source);
  }
  return starts;
}

uint32_t* RowOf(const PixelBuffer& out, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out.pixels) +
                                     size_t(y) * size_t(out.pitch));
}

}  // namespace

void NearestScaler::SetSizes(int sourceWidth, int sourceHeight, int width, int height) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && width == width_ &&
      height == height_) {
    return;
  }
  columnStart_ = Starts(sourceWidth, width);
  widestColumn_ = 0;
  for (int x = 0; x < sourceWidth; ++x) {
    widestColumn_ = std::max(widestColumn_, columnStart_[size_t(x) + 1] - columnStart_[size_t(x)]);
  }
  rowStart_ = Starts(sourceHeight, height);
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  width_ = width;
  height_ = height;
}

void NearestScaler::Scale(const uint32_t* source, int sourceWidth, int sourceHeight,
                          const PixelBuffer& out) {
  SetSizes(sourceWidth, sourceHeight, out.width, out.height);
  for (int row = 0; row < sourceHeight; ++row) {
    ScaleSpan(source + size_t(row) * size_t(sourceWidth), row, 0, sourceWidth, out);
  }
}

template <typename ColourOf>
void NearestScaler::ExpandSpan(ColourOf colourOf, int from, int to, uint32_t* target) const {
  const int right = columnStart_[size_t(to)];
  int x = from;
#if defined(__SSE2__)
  if (widestColumn_ <= StoreWidth) {
    // Stores stay within the span: the last pixels are filled below.
    for (; x < to && columnStart_[size_t(x)] + StoreWidth <= right; ++x) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + columnStart_[size_t(x)]),
                       _mm_set1_epi32(int(colourOf(x))));
    }
  }
#endif
  for (; x < to; ++x) {
    std::fill(target + columnStart_[size_t(x)], target + columnStart_[size_t(x) + 1], colourOf(x));
  }
}

template <typename ColourOf>
SDL_Rect NearestScaler::ScaleSpanOf(ColourOf colourOf, int row, int from, int to,
                                    const PixelBuffer& out) {
  const int top = rowStart_[size_t(row)];
  const int bottom = rowStart_[size_t(row) + 1];
  const int left = columnStart_[size_t(from)];
  const int right = columnStart_[size_t(to)];
  if (top == bottom || left == right) return {0, 0, 0, 0};
  // Written in place, with ordinary stores: the buffer, a few megabytes,
  // stays in the cache for the display server to read next (stores that
  // bypass the cache took three times as long). A long span is drawn in
  // its first output row and copied to the others; a short one is drawn
  // in each, which costs less than a copy's start.
  if (right - left < ShortestCopy) {
    for (int y = top; y < bottom; ++y) ExpandSpan(colourOf, from, to, RowOf(out, y));
  } else {
    uint32_t* first = RowOf(out, top);
    ExpandSpan(colourOf, from, to, first);
    for (int y = top + 1; y < bottom; ++y) {
      std::memcpy(RowOf(out, y) + left, first + left, size_t(right - left) * sizeof(uint32_t));
    }
  }
  return {left, top, right - left, bottom - top};
}

SDL_Rect NearestScaler::ScaleSpan(const uint32_t* sourceRow, int row, int from, int to,
                                  const PixelBuffer& out) {
  return ScaleSpanOf([sourceRow](int x) { return sourceRow[x]; }, row, from, to, out);
}

SDL_Rect NearestScaler::ScaleSpan(const uint8_t* indexRow, const uint32_t* palette, int row,
                                  int from, int to, const PixelBuffer& out) {
  return ScaleSpanOf([indexRow, palette](int x) { return palette[indexRow[x]]; }, row, from, to,
                     out);
}

}  // namespace app
