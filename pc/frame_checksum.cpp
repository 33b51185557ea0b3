#include "pc/frame_checksum.h"

#include <libdeflate.h>

namespace pc {

uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc) {
  return libdeflate_crc32(crc, bytes, size);
}

}  // namespace pc
