#include "app/window/nearest_scaler.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {
namespace {

// Copies a row into the window's buffer. Where SSE2 is there, with stores
// that bypass the cache: the buffer is read next by the display server, not
// by us, and is large enough to push everything else out.
void WriteRow(uint32_t* target, const uint32_t* source, int count) {
#if defined(__SSE2__)
  int x = 0;
  for (; x < count && (reinterpret_cast<uintptr_t>(target + x) & 15) != 0; ++x) {
    target[x] = source[x];
  }
  for (; x + 4 <= count; x += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(target + x),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)));
  }
  for (; x < count; ++x) target[x] = source[x];
#else
  std::memcpy(target, source, size_t(count) * sizeof(uint32_t));
#endif
}

}  // namespace

void NearestScaler::Scale(const uint32_t* source, int sourceWidth, int sourceHeight,
                          const PixelBuffer& out) {
  if (outputWidth_ != out.width || sourceWidth_ != sourceWidth) {
    // Output column x shows source column x * sourceWidth / width: count how
    // many output columns each source column covers.
    runs_.assign(size_t(sourceWidth), 0);
    for (int x = 0; x < out.width; ++x) ++runs_[size_t(int64_t(x) * sourceWidth / out.width)];
    outputWidth_ = out.width;
    sourceWidth_ = sourceWidth;
  }
  // Each source row is expanded once into a private row, which is then copied
  // to every output row that shows it: the window's buffer is only written.
  expandedRow_.resize(size_t(out.width));
  int expandedSourceRow = -1;
  for (int y = 0; y < out.height; ++y) {
    const int sourceRow = int(int64_t(y) * sourceHeight / out.height);
    if (sourceRow != expandedSourceRow) {
      const uint32_t* sourcePixel = source + size_t(sourceRow) * size_t(sourceWidth);
      uint32_t* target = expandedRow_.data();
      for (const uint8_t run : runs_) {
        const uint32_t colour = *sourcePixel++;
        for (uint8_t copy = 0; copy < run; ++copy) *target++ = colour;
      }
      expandedSourceRow = sourceRow;
    }
    WriteRow(reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out.pixels) +
                                         size_t(y) * size_t(out.pitch)),
             expandedRow_.data(), out.width);
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace app
