// The one piece of zlib's interface that the tools' code uses in the
// workshop page, whose WebAssembly toolchain has no zlib: crc32 and crc32_z, the CRC-32
// of a board file's header and blocks (reflected polynomial EDB88320h).
#pragma once

#include <cstddef>

using uLong = unsigned long;
using uInt = unsigned int;
using Bytef = unsigned char;
#define Z_NULL nullptr

uLong crc32(uLong crc, const Bytef* bytes, uInt length);
uLong crc32_z(uLong crc, const Bytef* bytes, size_t length);
