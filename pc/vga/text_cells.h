// Gathering the text screen's cells out of video memory: each cell's
// character (plane 0) and attribute (plane 1), which lie `stride` bytes
// apart there, side by side as the frame holds them. In word mode (mode
// 03h) each cell is the low word of a quadword, and the whole screen is
// gathered with the widest vectors the CPU has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/frame.h"

namespace pc {

inline constexpr size_t WordModeCellStride = 8;
inline constexpr size_t TextRowBytes = 2 * TextColumns;

// One row of 80 cells from `cell` on, `stride` bytes apart, into `out`.
void GatherTextRow(const uint8_t* cell, size_t stride, uint8_t* out);

// The 25 rows of word mode, the first from `first` on, each `rowStride`
// bytes after the one before, into `out` (4,000 bytes).
using WordModeTextGather = void (*)(const uint8_t* first, size_t rowStride, uint8_t* out);

struct WordModeTextWay {
  const char* name;  // "plain", "AVX2", "AVX-512"
  WordModeTextGather gather;
};

// Every way this CPU can run, the plain one first, the fastest last.
std::span<const WordModeTextWay> WordModeTextWays();
// The fastest of them.
void GatherWordModeText(const uint8_t* first, size_t rowStride, uint8_t* out);

}  // namespace pc
