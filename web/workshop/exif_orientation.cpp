// The EXIF orientation tag in the workshop page, which has no libexif: the
// TIFF header's byte order, the first directory's entries, the tag 0112h
// as one or more 16-bit numbers. As on the host, 1 where there is none or
// it is not one of 1..8.
#include <cstring>

#include "tools/picture/read/orientation.h"

namespace tools {

int OrientationOfExif(const uint8_t* data, size_t size) {
  if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) {
    data += 6;
    size -= 6;
  }
  if (size < 8 || (std::memcmp(data, "II", 2) != 0 && std::memcmp(data, "MM", 2) != 0)) {
    return 1;
  }
  const bool little = data[0] == 'I';
  auto number = [&](size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      value |= uint32_t(data[at + static_cast<size_t>(little ? i : bytes - 1 - i)]) << (8 * i);
    }
    return value;
  };
  const size_t directory = number(4, 4);
  if (directory > size - 2) {
    return 1;
  }
  const size_t entries = number(directory, 2);
  for (size_t i = 0; i < entries && directory + 2 + 12 * (i + 1) <= size; ++i) {
    const size_t at = directory + 2 + 12 * i;
    if (number(at, 2) == 0x0112) {
      const uint32_t orientation = number(at + 8, 2);
      const bool oneShort = number(at + 2, 2) == 3 && number(at + 4, 4) >= 1;
      return oneShort && orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
    }
  }
  return 1;
}

}  // namespace tools
