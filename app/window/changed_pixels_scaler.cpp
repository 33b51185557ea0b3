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

void ChangedPixelsScaler::MarkChanges(const uint8_t* now, const uint8_t* before, int count,
                                      bool paletteChanged) {
  uint64_t* bits = changed_.data();
  for (int word = 0; word * 64 < count; ++word) bits[word] = 0;
  int x = 0;
  if (!paletteChanged) {
#if defined(__SSE2__)
    for (; x + 16 <= count; x += 16) {
      const __m128i equal = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(now + x)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + x)));
      const uint64_t differ = ~unsigned(_mm_movemask_epi8(equal)) & 0xFFFFu;
      bits[x / 64] |= differ << (x % 64);
    }
#endif
    for (; x < count; ++x) {
      if (now[x] != before[x]) bits[x / 64] |= uint64_t(1) << (x % 64);
    }
    return;
  }
  for (; x < count; ++x) {
    if (now[x] != before[x] || entryChanged_[now[x]]) bits[x / 64] |= uint64_t(1) << (x % 64);
  }
}

const std::vector<SDL_Rect>& ChangedPixelsScaler::Draw(const uint8_t* indices,
                                                       const Palette& palette, int width,
                                                       int height, const PixelBuffer& out) {
  written_.clear();
  const size_t rowPixels = size_t(width);
  const size_t pixels = rowPixels * size_t(height);
  if (width != width_ || height != height_ || out.width != outWidth_ ||
      out.height != outHeight_ || held_.size() != pixels) {
    scaler_.SetSizes(width, height, out.width, out.height);
    for (int row = 0; row < height; ++row) {
      scaler_.ScaleSpan(indices + size_t(row) * rowPixels, palette.data(), row, 0, width, out);
    }
    held_.assign(indices, indices + pixels);
    heldPalette_ = palette;
    width_ = width;
    height_ = height;
    outWidth_ = out.width;
    outHeight_ = out.height;
    written_.push_back({0, 0, out.width, out.height});
    return written_;
  }
  bool paletteChanged = false;
  for (size_t entry = 0; entry < palette.size(); ++entry) {
    entryChanged_[entry] = palette[entry] != heldPalette_[entry];
    paletteChanged = paletteChanged || entryChanged_[entry];
  }
  heldPalette_ = palette;
  changed_.resize(rowPixels / 64 + 1);
  for (int row = 0; row < height; ++row) {
    const uint8_t* now = indices + size_t(row) * rowPixels;
    uint8_t* before = held_.data() + size_t(row) * rowPixels;
    if (!paletteChanged && std::memcmp(now, before, rowPixels) == 0) continue;
    MarkChanges(now, before, width, paletteChanged);
    // Runs of changed pixels, with gaps shorter than RunGap drawn over.
    SDL_Rect span{0, 0, 0, 0};
    int x = NextBit(changed_.data(), 0, width, true);
    while (x < width) {
      int end = NextBit(changed_.data(), x, width, false);
      for (;;) {
        const int next = NextBit(changed_.data(), end, width, true);
        if (next == width || next - end >= RunGap) break;
        end = NextBit(changed_.data(), next, width, false);
      }
      const SDL_Rect run = scaler_.ScaleSpan(now, palette.data(), row, x, end, out);
      if (span.w == 0) {
        span = run;
      } else if (run.w != 0) {
        span.w = run.x + run.w - span.x;
      }
      x = NextBit(changed_.data(), end, width, true);
    }
    std::memcpy(before, now, rowPixels);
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
