// CRC-32 for the page's trace. zlib is not part of the WebAssembly
// toolchain's libraries, so the page computes the same CRC (zlib's: the
// reflected polynomial EDB88320h, all ones in and out) from a table made at
// compile time; tests/web checks it against zlib.
#include <array>

#include "app/run/crc32.h"

namespace app {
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

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const uint8_t byte : bytes) crc = CrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace app
