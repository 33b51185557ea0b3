/*
 * Packs the 80 by 25 text cells, spread out in video memory, into adjacent character and attribute
 * pairs. GatherTextRow takes one row at the stride it is given; the whole-screen gatherers assume
 * the word-mode stride of 8 and differ in how many cells they move a step. GatherWordModeText
 * picks the last of those the CPU supports on its first call and keeps that choice.
 */
#include "pc/vga/text_cells.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BBSAD_X86_TEXT_CELLS 1
#endif

namespace pc {

// Four cells a step, gathered into one 64-bit store (little-endian: each
// cell's character, then its attribute).
void GatherTextRow(const uint8_t* cell, size_t stride, uint8_t* out) {
  static_assert(std::endian::native == std::endian::little);
  static_assert(TextColumns % 4 == 0);
  for (int column = 0; column < TextColumns; column += 4, cell += 4 * stride, out += 8) {
    uint64_t four = 0;
    for (int k = 0; k < 4; ++k) {
      uint16_t pair;
      // memcpy allows an unaligned cell and reads its first two bytes only; cell k lands in bytes
      // 2k and 2k + 1 of the step's output.
      std::memcpy(&pair, cell + k * stride, 2);
      four |= uint64_t{pair} << (16 * k);
    }
    std::memcpy(out, &four, 8);
  }
}

namespace {

void GatherPlainly(const uint8_t* first, size_t rowStride, uint8_t* out) {
  for (int row = 0; row < TextRows; ++row, first += rowStride, out += TextRowBytes) {
    GatherTextRow(first, WordModeCellStride, out);
  }
}

#if BBSAD_X86_TEXT_CELLS

// Sixteen cells a step from four 32-byte loads: three rounds of unpacking
// put each 128-bit lane's cells in order, and one permutation interleaves
// the two lanes' 4-byte pieces.
__attribute__((target("avx2"))) void GatherWithAvx2(const uint8_t* first, size_t rowStride,
                                                    uint8_t* out) {
  // Five steps of 16 columns write a row's 160 bytes exactly, so `out` runs on into the next row.
  // Unlike the plain way, this loads whole 8-byte cells: 640 bytes must be readable from each
  // row's start.
  static_assert(TextColumns % 16 == 0);
  const __m256i lanesInOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  for (int row = 0; row < TextRows; ++row, first += rowStride) {
    const uint8_t* cell = first;
    for (int column = 0; column < TextColumns; column += 16, cell += 16 * WordModeCellStride, out += 32) {
      const __m256i* in = reinterpret_cast<const __m256i*>(cell);
      const __m256i cells0 = _mm256_loadu_si256(in);      // cells 0 1 | 2 3
      const __m256i cells4 = _mm256_loadu_si256(in + 1);  // cells 4 5 | 6 7
      const __m256i cells8 = _mm256_loadu_si256(in + 2);
      const __m256i cells12 = _mm256_loadu_si256(in + 3);
      const __m256i even0 = _mm256_unpacklo_epi16(cells0, cells4);  // 0 4 | 2 6
      const __m256i odd0 = _mm256_unpackhi_epi16(cells0, cells4);   // 1 5 | 3 7
      const __m256i even8 = _mm256_unpacklo_epi16(cells8, cells12);
      const __m256i odd8 = _mm256_unpackhi_epi16(cells8, cells12);
      const __m256i pairs0 = _mm256_unpacklo_epi16(even0, odd0);  // 0 1 4 5 | 2 3 6 7
      const __m256i pairs8 = _mm256_unpacklo_epi16(even8, odd8);  // 8 9 12 13 | 10 11 14 15
      // The high half of each lane holds plane 2 and 3 bytes, which taking the low quadwords
      // drops.
      const __m256i both = _mm256_unpacklo_epi64(pairs0, pairs8);  // 0 1 4 5 8 9 12 13 | 2 3 ...
      // Piece 4 holds cells 2 and 3, so it goes second, after piece 0 with cells 0 and 1.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                          _mm256_permutevar8x32_epi32(both, lanesInOrder));
    }
  }
}

// Eight cells a step: one 64-byte load, its quadwords cut to their low
// words on the way to memory.
__attribute__((target("avx512f"))) void GatherWithAvx512(const uint8_t* first, size_t rowStride,
                                                         uint8_t* out) {
  static_assert(TextColumns % 8 == 0);
  for (int row = 0; row < TextRows; ++row, first += rowStride) {
    const uint8_t* cell = first;
    for (int column = 0; column < TextColumns; column += 8, cell += 8 * WordModeCellStride, out += 16) {
      // Mask FFh stores all eight words, each a cell's first two bytes.
      _mm512_mask_cvtepi64_storeu_epi16(out, 0xFF, _mm512_loadu_si512(cell));
    }
  }
}

#endif

struct Ways {
  std::array<WordModeTextWay, 3> ways;
  size_t count;
};

Ways WaysOfThisCpu() {
  Ways found{{WordModeTextWay{"plain", &GatherPlainly}}, 1};
#if BBSAD_X86_TEXT_CELLS
  // Appended from slowest to fastest, as GatherWordModeText takes the last; the checks keep
  // unsupported instructions from running.
  if (__builtin_cpu_supports("avx2")) found.ways[found.count++] = {"AVX2", &GatherWithAvx2};
  if (__builtin_cpu_supports("avx512f")) found.ways[found.count++] = {"AVX-512", &GatherWithAvx512};
#endif
  return found;
}

}  // namespace

std::span<const WordModeTextWay> WordModeTextWays() {
  // Static also because the returned span points into it.
  static const Ways found = WaysOfThisCpu();  // the CPU does not change
  return {found.ways.data(), found.count};
}

void GatherWordModeText(const uint8_t* first, size_t rowStride, uint8_t* out) {
  // The plain way is always listed, so back() has an element to give.
  static const WordModeTextGather fastest = WordModeTextWays().back().gather;
  fastest(first, rowStride, out);
}

}  // namespace pc
