// CRC-32 as zlib computes it (reflected polynomial EDB88320h, all ones in
// and out), for the trace. The host takes the software PC's, libdeflate's
// (crc32.cpp); the web page, whose WebAssembly toolchain has neither zlib
// nor libdeflate, its own table (web/crc32.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace app {

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace app
