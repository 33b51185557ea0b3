// The page's CRC-32 (pc/frame_checksum.cpp without ISA-L) against zlib's, which the host's
// trace uses: the traces of the two can only agree if these do.
#include "front/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace front {
namespace {

uint32_t ZlibCrc32(const std::vector<uint8_t>& bytes) {
  return static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

TEST(PageCrc32, EqualsZlibs) {
  const std::string check = "123456789";
  std::vector<std::vector<uint8_t>> inputs = {
      {}, {0x00}, {0xFF}, std::vector<uint8_t>(check.begin(), check.end()),
      std::vector<uint8_t>(64'000, 0x00),  // a black graphics frame
  };
  std::vector<uint8_t> every(4'000);      // a text screen's size, every byte value
  for (size_t i = 0; i < every.size(); ++i) every[i] = uint8_t(i * 131 + i / 256);
  inputs.push_back(every);
  for (const std::vector<uint8_t>& bytes : inputs) {
    EXPECT_EQ(Crc32(bytes), ZlibCrc32(bytes)) << bytes.size() << " bytes";
  }
  EXPECT_EQ(Crc32(std::vector<uint8_t>(check.begin(), check.end())), 0xCBF43926u);
}

}  // namespace
}  // namespace front
