#include "pc/frame_checksum.h"

#if BBSAD_LIBDEFLATE
#include <libdeflate.h>
#else
#include <array>
#endif

namespace pc {

#if BBSAD_LIBDEFLATE

uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc) {
  return libdeflate_crc32(crc, bytes, size);
}

#else

// The WebAssembly build, without libdeflate: a byte at a time from a table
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
