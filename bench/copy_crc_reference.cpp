// The reference for the traced run: per frame, a plain loop that copies
// 64,000 bytes (one frame's colour indices) and takes zlib's CRC-32 of them.
//
//   bbsad_copy_crc_reference FRAMES
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2 || std::atoll(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: bbsad_copy_crc_reference FRAMES\n");
    return 2;
  }
  const long long frames = std::atoll(argv[1]);
  constexpr size_t FrameBytes = 320 * 200;
  std::vector<unsigned char> screen(FrameBytes);
  std::vector<unsigned char> copy(FrameBytes);
  uLong all = 0;
  for (long long frame = 0; frame < frames; ++frame) {
    screen[size_t(frame) % FrameBytes] = static_cast<unsigned char>(frame);
    std::memcpy(copy.data(), screen.data(), FrameBytes);
    all ^= crc32(0, copy.data(), static_cast<uInt>(FrameBytes));
  }
  std::printf("%08lx\n", all);
  return 0;
}
