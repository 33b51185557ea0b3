#include "app/window/changed_pixels_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {
namespace {

// Changed pixels fewer than this apart are drawn as one run: drawing a
// few unchanged ones again costs less than starting a run.
constexpr int RunGap = 4;
// Two rectangles become their bounding one when that adds at most this
// many unchanged pixels: each rectangle is a request to the display server.
constexpr int64_t MergeWaste = 4096;

int64_t Area(const SDL_Rect& rect) { return int64_t(rect.w) * rect.h; }

#if defined(__SSE2__)
// Bit i set where pixel i of the four at `a` and `b` differs.
int Differences(const uint32_t* a, const uint32_t* b) {
  const __m128i equal = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  return ~_mm_movemask_ps(_mm_castsi128_ps(equal)) & 0xF;
}
#endif

// Sets bit x of `bits` where the rows of `count` pixels differ at x.
void MarkDifferences(const uint32_t* a, const uint32_t* b, int count, uint64_t* bits) {
  int x = 0;
  for (int word = 0; word * 64 < count; ++word) bits[word] = 0;
#if defined(__SSE2__)
  for (; x + 4 <= count; x += 4) {
    bits[x / 64] |= uint64_t(Differences(a + x, b + x)) << (x % 64);
  }
#endif
  for (; x < count; ++x) {
    if (a[x] != b[x]) bits[x / 64] |= uint64_t(1) << (x % 64);
  }
}

// The first x in [from, count) whose bit is `set`, or count.
int NextBit(const uint64_t* bits, int from, int count, bool set) {
  for (int x = from; x < count;) {
    const uint64_t word = set ? bits[x / 64] : ~bits[x / 64];
    const uint64_t ahead = word >> (x % 64);
    if (ahead != 0) return std::min(count, x + __builtin_ctzll(ahead));
    x = (x / 64 + 1) * 64;
  }
  return count;
}

}  // namespace

const std::vector<SDL_Rect>& ChangedPixelsScaler::Draw(const uint32_t* source, int sourceWidth,
                                                       int sourceHeight, const PixelBuffer& out) {
  written_.clear();
  const size_t rowPixels = size_t(sourceWidth);
  const size_t pixels = rowPixels * size_t(sourceHeight);
  if (sourceWidth != sourceWidth_ || sourceHeight != sourceHeight_ || out.width != width_ ||
      out.height != height_ || held_.size() != pixels) {
    scaler_.Scale(source, sourceWidth, sourceHeight, out);
    held_.assign(source, source + pixels);
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    width_ = out.width;
    height_ = out.height;
    written_.push_back({0, 0, out.width, out.height});
    return written_;
  }
  changed_.resize(rowPixels / 64 + 1);
  for (int row = 0; row < sourceHeight; ++row) {
    const uint32_t* now = source + size_t(row) * rowPixels;
    uint32_t* before = held_.data() + size_t(row) * rowPixels;
    if (std::memcmp(now, before, rowPixels * sizeof(uint32_t)) == 0) continue;
    MarkDifferences(now, before, sourceWidth, changed_.data());
    // Runs of changed pixels, with gaps shorter than RunGap drawn over.
    SDL_Rect span{0, 0, 0, 0};
    int x = NextBit(changed_.data(), 0, sourceWidth, true);
    while (x < sourceWidth) {
      int end = NextBit(changed_.data(), x, sourceWidth, false);
      for (;;) {
        const int next = NextBit(changed_.data(), end, sourceWidth, true);
        if (next == sourceWidth || next - end >= RunGap) break;
        end = NextBit(changed_.data(), next, sourceWidth, false);
      }
      const SDL_Rect run = scaler_.ScaleSpan(now, row, x, end, out);
      if (span.w == 0) {
        span = run;
      } else if (run.w != 0) {
        span.w = run.x + run.w - span.x;
      }
      std::memcpy(before + x, now + x, size_t(end - x) * sizeof(uint32_t));
      x = NextBit(changed_.data(), end, sourceWidth, true);
    }
    Add(span);
  }
  return written_;
}

void ChangedPixelsScaler::Add(const SDL_Rect& span) {
  if (span.w == 0 || span.h == 0) return;
  if (!written_.empty()) {
    // Rows come top to bottom: the new span lies below the last rectangle.
    SDL_Rect& last = written_.back();
    const int left = std::min(last.x, span.x);
    const int right = std::max(last.x + last.w, span.x + span.w);
    const SDL_Rect both{left, last.y, right - left, span.y + span.h - last.y};
    if (Area(both) - Area(last) - Area(span) <= MergeWaste) {
      last = both;
      return;
    }
  }
  written_.push_back(span);
}

}  // namespace app
