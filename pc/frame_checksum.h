// CRC-32 as zlib's crc32 computes it: the trace's checksum of a frame's DAC
// and screen. ISA-L's on the host (carry-less multiplication where the CPU
// has it), a table of its own in the web page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Continues `crc` (0 to begin) over `size` bytes.
uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc = 0);

}  // namespace pc
