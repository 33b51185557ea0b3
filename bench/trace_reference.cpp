// The reference for the traced run: the least work a trace can do. Per
// frame, libdeflate's CRC-32 of a frame's 64,000 colour indices where they
// lie and of its 768 DAC bytes, and one CSV line of the trace's form to
// standard output (buffered as a file is).
//
//   bbsad_trace_reference FRAMES > /dev/null
#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2 || std::atoll(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: bbsad_trace_reference FRAMES\n");
    return 2;
  }
  const long long frames = std::atoll(argv[1]);
  constexpr size_t FrameBytes = 320 * 200;
  std::vector<unsigned char> screen(FrameBytes);
  std::vector<unsigned char> dac(768);
  std::fputs("frame,mode,start_address,panning,dac_crc32,screen_crc32\n", stdout);
  for (long long frame = 1; frame <= frames; ++frame) {
    // One byte changes a frame, as the window moves: no CRC can be kept.
    screen[size_t(frame) % FrameBytes] = static_cast<unsigned char>(frame);
    dac[size_t(frame) % dac.size()] = static_cast<unsigned char>(frame & 63);
    const uint32_t dacCrc = libdeflate_crc32(0, dac.data(), dac.size());
    const uint32_t screenCrc = libdeflate_crc32(0, screen.data(), screen.size());
    std::fprintf(stdout, "%lld,x,%lld,%lld,%08x,%08x\n", frame, (frame * 40) % 65536, frame % 4,
                 unsigned(dacCrc), unsigned(screenCrc));
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
