/*
 * Passes the span's pointer and length on to pc::Crc32.
 */
#include "front/crc32.h"

#include "pc/frame_checksum.h"

namespace front {

uint32_t Crc32(std::span<const uint8_t> bytes) { return pc::Crc32(bytes.data(), bytes.size()); }

}  // namespace front
