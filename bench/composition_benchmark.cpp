// Composing a displayed frame from the adapter's state (scan-out), beside a
// plain memcpy of as many bytes as the composition writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/benchmark_machine.h"
#include "pc/frame.h"
#include "program/scene/picture.h"
#include "program/scene/stars.h"
#include "tests/program/program_state.h"
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

namespace {

// What a composition writes: the colour indices or text cells, and the DAC.
constexpr size_t GraphicsOutputBytes = pc::GraphicsWidth * pc::GraphicsHeight + 768;
constexpr size_t TextOutputBytes = pc::TextBytes + 768;

void ComposeGraphicsFrame(benchmark::State& state) {
  bench::BoundMachine bound;
  test::ResetProgramState();
  EnterUnchainedMode();
  SetLinePitch();
  BuildStarTable();
  DecodePicture();
  DrawStars();
  SetStartAddress(160 * 20 + 37);
  SetPixelPanning(2);
  bound.machine().Advance(pc::DotsPerFrame);  // latch the start address
  auto frame = std::make_unique<pc::Frame>();
  for (auto _ : state) {
    bound.machine().ComposeNow(*frame);
    benchmark::DoNotOptimize(frame->pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GraphicsOutputBytes));
}
BENCHMARK(ComposeGraphicsFrame);

void ComposeTextFrame(benchmark::State& state) {
  bench::BoundMachine bound;
  pc::SetVideoMode(vga::Mode03h);
  for (uint16_t cell = 0; cell < 2000; ++cell) {
    pc::WriteWord(vga::TextSegment, uint16_t(cell * 2), uint16_t(0x1F00 | ('A' + cell % 26)));
  }
  auto frame = std::make_unique<pc::Frame>();
  for (auto _ : state) {
    bound.machine().ComposeNow(*frame);
    benchmark::DoNotOptimize(frame->text.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TextOutputBytes));
}
BENCHMARK(ComposeTextFrame);

// The reference: copying the same number of bytes.
void MemcpyReference(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0));
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(MemcpyReference)->Arg(GraphicsOutputBytes)->Arg(TextOutputBytes);

}  // namespace
