// The traced run beside its reference, per displayed frame: the show on
// the software PC with the trace as its only output (as `bbsad --headless
// --trace`), and the least work a trace can do: per frame, the CRC-32 of
// its 64,000 colour indices where they lie and of its DAC (libdeflate's),
// and one CSV line into a file; beside it the same with the trace's own
// CRC-32 (ISA-L's). The show without any output is there too: it composes
// nothing.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "front/show_observer.h"
#include "app/run/trace_writer.h"
#include "pc/keyboard.h"
#include "pc/frame_checksum.h"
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

using CrcFunction = uint32_t (*)(const unsigned char* bytes, size_t size);

uint32_t LibdeflateCrc32(const unsigned char* bytes, size_t size) {
  return libdeflate_crc32(0, bytes, size);
}

uint32_t TraceCrc32(const unsigned char* bytes, size_t size) { return pc::Crc32(bytes, size); }

template <CrcFunction crc32>
void LeastWorkTrace(benchmark::State& state) {
  constexpr size_t FrameBytes = 320 * 200;
  std::vector<unsigned char> screen(FrameBytes, 7);
  std::vector<unsigned char> dac(768, 5);
  const auto path = std::filesystem::temp_directory_path() / "bbsad-benchmark-reference.csv";
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
      state.SkipWithError("cannot write the reference's file");
      return;
    }
    for (uint64_t frame = 1; frame <= Frames; ++frame) {
      // One byte changes a frame: no CRC can be kept from the one before.
      screen[frame % FrameBytes] = static_cast<unsigned char>(frame);
      dac[frame % dac.size()] = static_cast<unsigned char>(frame & 63);
      std::fprintf(file, "%llu,x,%llu,%llu,%08x,%08x\n", static_cast<unsigned long long>(frame),
                   static_cast<unsigned long long>(frame * 40 % 65536),
                   static_cast<unsigned long long>(frame % 4), unsigned(crc32(dac.data(), dac.size())),
                   unsigned(crc32(screen.data(), screen.size())));
    }
    std::fclose(file);
  }
  std::filesystem::remove(path);
  state.counters["frames_per_second"] =
      benchmark::Counter(double(Frames), benchmark::Counter::kIsIterationInvariantRate);
}

void LeastWorkTraceReference(benchmark::State& state) { LeastWorkTrace<LibdeflateCrc32>(state); }
BENCHMARK(LeastWorkTraceReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the trace's CRC-32: what is left of the traced run beside
// the reference when both take the same CRC.
void LeastWorkTraceWithTheTracesCrc(benchmark::State& state) { LeastWorkTrace<TraceCrc32>(state); }
BENCHMARK(LeastWorkTraceWithTheTracesCrc)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
