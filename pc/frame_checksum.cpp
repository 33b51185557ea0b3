#include "pc/frame_checksum.h"

#if BBSAD_ISAL
#include <isa-l/crc.h>
#else
#include <array>
#endif

namespace pc {

#if BBSAD_ISAL

// ISA-L's reflected IEEE CRC, zlib's values: it folds 256 bytes a step with
// 512-bit carry-less multiplication where the CPU has it, 4 times as fast
// as libdeflate's 128-bit folding on a 64,000-byte frame.
uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc) {
  return crc32_gzip_refl(crc, bytes, size);
}

#else

// The WebAssembly build, without ISA-L: a byte at a time from a table
// made at compile time (the reflected polynomial EDB88320h).
namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t entry = 0; entry < 256; ++entry) {
    uint32_t crc = entry;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    table[entry] = crc;
  }
  return table;
}

constexpr std::array<uint32_t, 256> CrcTable = MakeCrcTable();

}  // namespace

uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = CrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

#endif

}  // namespace pc
