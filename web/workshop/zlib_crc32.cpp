#include "web/workshop/zlib/zlib.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> Table = CrcTable();

}  // namespace

// Continues `crc` over the bytes; crc32(0, Z_NULL, 0) is the start.
uLong crc32(uLong crc, const Bytef* bytes, uInt length) {
  if (bytes == nullptr) {
    return 0;
  }
  uint32_t c = static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
  for (uInt i = 0; i < length; ++i) {
    c = Table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

uLong crc32_z(uLong crc, const Bytef* bytes, size_t length) {
  while (length > 0) {
    const uInt piece = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    crc = crc32(crc, bytes, piece);
    bytes += piece;
    length -= piece;
  }
  return crc;
}
