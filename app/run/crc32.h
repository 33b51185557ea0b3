// CRC-32 as zlib computes it (reflected polynomial EDB88320h, all ones in
// and out), for the trace. The host takes zlib's (crc32.cpp); the web page,
// whose WebAssembly toolchain has no zlib, its own table (web/crc32.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace app {

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace app
