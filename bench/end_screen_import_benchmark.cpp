// Importing ANSI art as the end screen: a 1 MB file of tall art (80-column
// rows of blocks and colour changes, CR LF lines, every 50th row with a
// private-mode sequence), and the same art as a UTF-8 export. Reported as
// the median of repetitions, beside the bytes read per second.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/art/end_screen.h"

namespace {

// About `bytes` of ANSI art: rows of 80 cells in changing colours.
tools::Bytes TallAnsi(size_t bytes, bool utf8) {
  const std::string block = utf8 ? "\xe2\x96\x88" : "\xdb";
  const std::string shade = utf8 ? "\xe2\x96\x92" : "\xb1";
  std::string text = "\x1b[?7h\x1b[0m\x1b[2J";
  for (int row = 0; text.size() < bytes; ++row) {
    if (row % 50 == 0) {
      text += "\x1b[?33h";
    }
    for (int column = 0; column < 80; column += 8) {
      text += "\x1b[0;" + std::to_string(30 + (row + column) % 8) + ";" + std::to_string(40 + row % 8) + "m";
      for (int cell = 0; cell < 8; ++cell) {
        text += (cell + row) % 3 == 0 ? shade : block;
      }
    }
    text += "\r\n";
  }
  text += "\x1b[0m";
  return tools::Bytes(text.begin(), text.end());
}

void ImportAnsi(benchmark::State& state, bool utf8) {
  const tools::Bytes file = TallAnsi(1 << 20, utf8);
  for (auto _ : state) {
    tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, tools::ScreenFormat::Ans);
    if (!screen.ok()) {
      state.SkipWithError(screen.problem().rule.c_str());
      return;
    }
    benchmark::DoNotOptimize(screen.value().cells.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void ImportOneMegabyteAnsi(benchmark::State& state) { ImportAnsi(state, false); }
void ImportOneMegabyteUtf8Export(benchmark::State& state) { ImportAnsi(state, true); }

}  // namespace

BENCHMARK(ImportOneMegabyteAnsi)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(ImportOneMegabyteUtf8Export)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
