// The program's own steps on the software PC: a fade step, a page draw and
// the whole start-up up to loop frame 1. Each reports the emulated time it
// costs as well ("emulated_us"), beside the 14,268 us of one refresh
// ("refresh_us"): the wall time must stay far below the emulated one.
#include <benchmark/benchmark.h>

#include "bench/benchmark_machine.h"
#include "pc/frame.h"
#include "pc/timing.h"
#include "program/scene/glyphs.h"
#include "program/scene/text_pages.h"
#include "program/show/fades.h"
#include "program/show/show.h"
#include "tests/program/program_state.h"
#include "program/video/vga.h"

namespace {

double Microseconds(pc::Dots dots) { return double(dots) / pc::DotClockHz * 1e6; }
const double RefreshMicroseconds = 1e6 / pc::RefreshHz;

void OneFadeStep(benchmark::State& state) {
  bench::BoundMachine bound;
  test::ResetProgramState();
  EnterUnchainedMode();
  for (uint16_t i = 0; i < 768; ++i) BasePalette[i] = uint8_t(i % 64);
  pc::Dots emulated = 0;
  for (auto _ : state) {
    FadeState = FadeIn;
    FadeStep = 60;  // halfway
    const pc::Dots before = bound.machine().Now();
    FadeInStep();
    emulated = bound.machine().Now() - before;
  }
  state.counters["emulated_us"] = Microseconds(emulated);
  state.counters["refresh_us"] = RefreshMicroseconds;
}
BENCHMARK(OneFadeStep);

void PageDraw(benchmark::State& state) {
  bench::BoundMachine bound;
  test::ResetProgramState();
  EnterUnchainedMode();
  ExpandFont();
  ColourGlyphRows();
  SetLinePitch();
  uint16_t page = 0;
  pc::Dots emulated = 0;
  for (auto _ : state) {
    const pc::Dots before = bound.machine().Now();
    DrawTextPage(page);
    emulated = bound.machine().Now() - before;
    page = uint16_t((page + 1) % 7);
  }
  state.counters["emulated_us"] = Microseconds(emulated);
  state.counters["refresh_us"] = RefreshMicroseconds;
}
BENCHMARK(PageDraw);

// Stops the program at loop frame 1: the first unchained frame panned by one.
class StopAtLoopFrameOne final : public pc::Observer {
 public:
  void OnFrame(const pc::Frame& frame) override {
    if (frame.mode == pc::DisplayMode::Unchained && frame.panning == 1) {
      time = frame.time;
      throw pc::Stop{};
    }
  }
  pc::Dots time = 0;
};

void StartUp(benchmark::State& state) {
  pc::Dots emulated = 0;
  for (auto _ : state) {
    test::ResetProgramState();
    pc::Machine machine;
    StopAtLoopFrameOne observer;
    machine.SetObserver(&observer);
    machine.Run(&RunShow);
    emulated = observer.time;
  }
  state.counters["emulated_us"] = Microseconds(emulated);
  state.counters["refresh_us"] = RefreshMicroseconds;
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

}  // namespace
