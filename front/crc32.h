// CRC-32 as zlib computes it (reflected polynomial EDB88320h, all ones in
// and out), for the trace: the software PC's (pc/frame_checksum), which is
// ISA-L's on the host and a table of its own in the web page, whose
// WebAssembly toolchain has neither zlib nor ISA-L.
#pragma once

#include <cstdint>
#include <span>

namespace front {

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace front
