// Little-endian fields of the file formats (board file, program image).
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/common/problem.h"

namespace tools {

inline uint16_t ReadWord(const uint8_t* at) {
  // Bytes 34h 12h give 1234h.
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t ReadLong(const uint8_t* at) {
  // Widened before shifting: a top byte of 80h or more would not fit a signed int after << 24.
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline void AppendWord(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendLong(Bytes& out, uint32_t value) {
  // Low byte first: 12345678h is appended as 78h 56h 34h 12h.
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// Overwrites two existing bytes; the caller provides room for both.
inline void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace tools
