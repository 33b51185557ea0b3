// Recording a directory of PNGs, frames a second, on frames of the show:
// the recorder as it is (8-bit palette pictures on a pool of workers,
// written in order) beside the way it was first made, its reference: 24-bit
// RGB pictures coded one after the other with libpng's default settings
// for speed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/frames/png_writer.h"
#include "front/display_colours.h"
#include "front/screen_picture.h"
#include "app/record/png_directory_recorder.h"
#include "pc/machine.h"
#include "program/show/show.h"
#include "tests/program/program_state.h"

namespace {

constexpr int RecordedFrames = 700;

// Frames of the show from its first loop frame on, panning and turning.
class KeepFrames final : public pc::Observer {
 public:
  void OnFrame(const pc::Frame& frame) override {
    if (frame.mode == pc::DisplayMode::Unchained && frame.panning != 0) started = true;
    if (!started) return;
    frames.push_back(std::make_unique<pc::Frame>(frame));
    if (frames.size() == RecordedFrames) throw pc::Stop{};
  }
  bool started = false;
  std::vector<std::unique_ptr<pc::Frame>> frames;
};

const std::vector<std::unique_ptr<pc::Frame>>& ShowFrames() {
  static const KeepFrames* kept = [] {
    test::ResetProgramState();
    auto* observer = new KeepFrames;
    pc::Machine machine;
    machine.SetObserver(observer);
    machine.Run(&RunShow);
    return observer;
  }();
  return kept->frames;
}

std::filesystem::path Scratch(const char* name) {
  return std::filesystem::temp_directory_path() / name;
}

void PngDirectoryPalettePool(benchmark::State& state) {
  const auto& frames = ShowFrames();
  const auto target = Scratch("bbsad-benchmark-frames");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    state.ResumeTiming();
    app::PngDirectoryRecorder recorder(target, std::nullopt, int(state.range(0)));
    for (const auto& frame : frames) recorder.Consume(*frame);
    recorder.Commit();
  }
  std::filesystem::remove_all(target);
  state.counters["frames_per_second"] =
      benchmark::Counter(double(frames.size()), benchmark::Counter::kIsIterationInvariantRate);
}
// With the default pool, and with a single worker.
BENCHMARK(PngDirectoryPalettePool)
    ->Arg(app::PngDirectoryRecorder::DefaultWorkers())
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PngDirectoryRgbOneThreadReference(benchmark::State& state) {
  const auto& frames = ShowFrames();
  const auto target = Scratch("bbsad-benchmark-frames-rgb");
  front::ScreenPicture picture;
  std::vector<uint8_t> rgb;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    state.ResumeTiming();
    std::filesystem::create_directory(target);
    for (const auto& frame : frames) {
      const front::PictureView view = picture.Compose(*frame, frame->number);
      front::PictureToRgb(view, frame->dac, rgb);
      app::WriteRgbPng(target / app::RecordedFrameName(frame->number), view.width, view.height, rgb);
    }
  }
  std::filesystem::remove_all(target);
  state.counters["frames_per_second"] =
      benchmark::Counter(double(frames.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PngDirectoryRgbOneThreadReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Coding one picture alone, without the file.
void PalettePngCoding(benchmark::State& state) {
  const auto& frames = ShowFrames();
  std::vector<uint8_t> png;
  size_t next = 0;
  for (auto _ : state) {
    const pc::Frame& frame = *frames[next++ % frames.size()];
    app::EncodePalettePng({pc::GraphicsWidth, pc::GraphicsHeight, frame.pixels.data()}, frame.dac, png);
  }
  state.counters["bytes"] = double(png.size());
}
BENCHMARK(PalettePngCoding)->Unit(benchmark::kMicrosecond);

}  // namespace
