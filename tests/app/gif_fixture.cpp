// bbsad_gif_fixture OUT.gif FRAMES: a GIF recording of FRAMES synthetic
// frames, each filled with one colour that spells its index (DAC entry 1 =
// index % 64, index / 64 % 64, index / 4096), for the browser playback test.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/record/gif_recorder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bbsad_gif_fixture OUT.gif FRAMES\n");
    return 2;
  }
  const long frames = std::strtol(argv[2], nullptr, 10);
  try {
    app::GifRecorder recorder(argv[1], 1);
    auto frame = std::make_unique<pc::Frame>();
    frame->mode = pc::DisplayMode::Unchained;
    frame->pixels.fill(1);
    for (long index = 0; index < frames; ++index) {
      frame->number = uint64_t(index) + 1;
      frame->dac[3] = uint8_t(index % 64);
      frame->dac[4] = uint8_t(index / 64 % 64);
      frame->dac[5] = uint8_t(index / 4096 % 64);
      recorder.Consume(*frame);
    }
    recorder.Commit();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bbsad_gif_fixture: %s\n", error.what());
    return 1;
  }
  return 0;
}
