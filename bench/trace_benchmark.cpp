// The traced run beside its reference, per displayed frame: the show on
// the software PC with the trace as its only output (as `bbsad --headless
// --trace`), and a plain loop that copies one frame's 64,000 bytes and
// takes zlib's CRC-32 of them. The show without any output is there too:
// it composes nothing.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "front/show_observer.h"
#include "app/run/trace_writer.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "program/show/show.h"
#include "tests/program/program_state.h"

namespace {

constexpr uint64_t Frames = 20'000;

// Runs the show for `Frames` displayed frames into `sinks`.
void RunShowFrames(std::vector<front::FrameSink*> sinks) {
  test::ResetProgramState();
  pc::Machine machine;
  std::FILE* dosOutput = std::fopen("/dev/null", "w");
  front::ShowObserver observer(machine.keyboard(), front::RunPlan{{}, Frames}, sinks, nullptr,
                             dosOutput);
  machine.SetObserver(&observer);
  machine.Run(&RunShow);
  std::fclose(dosOutput);
}

void TracedShow(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "bbsad-benchmark-trace.csv";
  for (auto _ : state) {
    app::TraceWriter trace(path);  // never committed: removed again
    RunShowFrames({&trace});
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(double(Frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TracedShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void ShowWithoutOutputs(benchmark::State& state) {
  for (auto _ : state) RunShowFrames({});
  state.counters["frames_per_second"] =
      benchmark::Counter(double(Frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ShowWithoutOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyAndZlibCrcReference(benchmark::State& state) {
  constexpr size_t FrameBytes = 320 * 200;
  std::vector<unsigned char> screen(FrameBytes, 7);
  std::vector<unsigned char> copy(FrameBytes);
  for (auto _ : state) {
    uLong all = 0;
    for (uint64_t frame = 0; frame < Frames; ++frame) {
      screen[frame % FrameBytes] = static_cast<unsigned char>(frame);
      std::memcpy(copy.data(), screen.data(), FrameBytes);
      all ^= crc32(0, copy.data(), static_cast<uInt>(FrameBytes));
    }
    benchmark::DoNotOptimize(all);
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(double(Frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(CopyAndZlibCrcReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
