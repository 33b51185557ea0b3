// What a recording costs per frame on top of the show: the picture at the
// recorded size and its colours (PNG and video), and a GIF picture. The
// reference is one refresh of the adapter, 14,268 us: a real-time window
// must record each frame in less.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/frames/png_writer.h"
#include "front/display_colours.h"
#include "app/frames/recorded_picture.h"
#include "app/record/gif_recorder.h"
#include "pc/timing.h"

namespace {

std::unique_ptr<pc::Frame> BusyFrame() {
  auto frame = std::make_unique<pc::Frame>();
  frame->mode = pc::DisplayMode::Unchained;
  for (size_t dot = 0; dot < frame->pixels.size(); ++dot) frame->pixels[dot] = uint8_t(dot * 7 % 251);
  for (size_t i = 0; i < frame->dac.size(); ++i) frame->dac[i] = uint8_t(i % 64);
  return frame;
}

void ScaleAndColour960x720(benchmark::State& state) {
  const auto frame = BusyFrame();
  app::RecordedPicture picture(app::RecordFormat::Mp4, std::nullopt);
  std::vector<uint8_t> rgb;
  for (auto _ : state) {
    front::PictureToRgb(picture.Compose(*frame, 1), frame->dac, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.counters["refresh_us"] = 1e6 / pc::RefreshHz;
}
BENCHMARK(ScaleAndColour960x720)->Unit(benchmark::kMicrosecond);

void GifFrame960x720(benchmark::State& state) {
  auto frame = BusyFrame();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "bbsad-benchmark.gif";
  app::GifRecorder recorder(path, std::nullopt);
  uint64_t number = 0;
  for (auto _ : state) {
    frame->number = ++number;
    frame->pixels[number % frame->pixels.size()] ^= 1;  // every frame a new picture
    recorder.Consume(*frame);
  }
  state.counters["refresh_us"] = 1e6 / pc::RefreshHz;
}
BENCHMARK(GifFrame960x720)->Unit(benchmark::kMicrosecond);

}  // namespace
