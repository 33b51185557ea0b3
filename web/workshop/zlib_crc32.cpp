// zlib's crc32 and crc32_z for the tools' code in the workshop page: the
// software PC's CRC-32 (its table version, built for WebAssembly), which
// gives zlib's values.
#include "web/workshop/zlib/zlib.h"

#include <cstdint>

#include "pc/frame_checksum.h"

// Continues `crc` over the bytes; crc32(0, Z_NULL, 0) is the start.
uLong crc32(uLong crc, const Bytef* bytes, uInt length) {
  return crc32_z(crc, bytes, length);
}

uLong crc32_z(uLong crc, const Bytef* bytes, size_t length) {
  if (bytes == nullptr) {
    return 0;
  }
  return pc::Crc32(bytes, length, static_cast<uint32_t>(crc));
}
