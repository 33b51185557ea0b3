// Importing ANSI art as the end screen: a 1 MB file of tall art (80-column
// rows of blocks and colour changes, CR LF lines, every 50th row with a
// private-mode sequence; each full row followed by CR LF, so read with the
// deferred wrap), the same art as a UTF-8 export, and 1 MB of each of the
// other forms. Reported as the median of repetitions, beside the bytes read
// per second.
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

// The same kind of art in the other forms a board keeps: DOS's (full rows
// with no line break), NUL blanks, hyperlinks (OSC), repeats (ESC[nb), and
// the boards' own colour codes.
enum class Form { DosWrap, NulBlanks, Hyperlinks, Repeats, PcBoard, Avatar, Pipe };

tools::Bytes TallArt(size_t bytes, Form form) {
  std::string text;
  for (int row = 0; text.size() < bytes; ++row) {
    if (form == Form::Hyperlinks && row % 4 == 0) {
      text += "\x1b]8;;https://bbs.example/" + std::to_string(row) + "\x1b\\";
    }
    for (int column = 0; column < 80; column += 8) {
      int foreground = (row + column) % 8;
      int background = row % 8;
      switch (form) {
        case Form::PcBoard: {
          static constexpr char Hex[] = "0123456789ABCDEF";
          text += std::string("@X") + Hex[background] + Hex[foreground];
          break;
        }
        case Form::Avatar:
          text += "\x16\x01";
          text += static_cast<char>(background << 4 | foreground);
          break;
        case Form::Pipe:
          text += "|0" + std::to_string(foreground) + "|" + std::to_string(16 + background);
          break;
        default:
          text += "\x1b[0;" + std::to_string(30 + foreground) + ";" + std::to_string(40 + background) + "m";
          break;
      }
      if (form == Form::Repeats) {
        text += "\xdb\x1b[7b";
      } else if (form == Form::Avatar) {
        text += "\x19\xdb\x08";
      } else {
        for (int cell = 0; cell < 8; ++cell) {
          text += form == Form::NulBlanks && cell % 3 == 0 ? '\0' : (cell + row) % 3 == 0 ? '\xb1' : '\xdb';
        }
      }
    }
    if (form == Form::Hyperlinks && row % 4 == 0) {
      text += "\x1b]8;;\x07";
    }
    if (form != Form::DosWrap) {
      text += "\r\n";
    }
  }
  return tools::Bytes(text.begin(), text.end());
}

// About `bytes` of XBin cells, 80 wide, plain or in runs of 8 cells that
// share an attribute.
tools::Bytes TallXBin(size_t bytes, bool runs) {
  int rows = static_cast<int>(bytes / 160);
  tools::Bytes file = {'X', 'B', 'I', 'N', 0x1A, 80, 0, static_cast<uint8_t>(rows), static_cast<uint8_t>(rows >> 8),
                       16, static_cast<uint8_t>(runs ? 0x04 : 0x00)};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 80; column += 8) {
      uint8_t attribute = static_cast<uint8_t>((row % 8) << 4 | (row + column) % 16);
      if (runs) {
        file.push_back(0x80 | 7);
        file.push_back(attribute);
      }
      for (int cell = 0; cell < 8; ++cell) {
        file.push_back((cell + row) % 3 == 0 ? 0xB1 : 0xDB);
        if (!runs) {
          file.push_back(attribute);
        }
      }
    }
  }
  return file;
}

void Import(benchmark::State& state, const tools::Bytes& file,
            tools::ScreenFormat format = tools::ScreenFormat::Ans) {
  for (auto _ : state) {
    tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, format);
    if (!screen.ok()) {
      state.SkipWithError(screen.problem().rule.c_str());
      return;
    }
    benchmark::DoNotOptimize(screen.value().cells.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void ImportAnsi(benchmark::State& state, bool utf8) { Import(state, TallAnsi(1 << 20, utf8)); }

void ImportOneMegabyteAnsi(benchmark::State& state) { ImportAnsi(state, false); }
void ImportOneMegabyteUtf8Export(benchmark::State& state) { ImportAnsi(state, true); }
void ImportOneMegabyteOfForm(benchmark::State& state, Form form) { Import(state, TallArt(1 << 20, form)); }
void ImportOneMegabyteXBin(benchmark::State& state, bool runs) { Import(state, TallXBin(1 << 20, runs), tools::ScreenFormat::XBin); }

}  // namespace

BENCHMARK(ImportOneMegabyteAnsi)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(ImportOneMegabyteUtf8Export)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
#define BBSAD_FORM_BENCHMARK(form)                                  \
  BENCHMARK_CAPTURE(ImportOneMegabyteOfForm, form, Form::form)      \
      ->Unit(benchmark::kMillisecond)                               \
      ->Repetitions(5)                                              \
      ->ReportAggregatesOnly(true)
BBSAD_FORM_BENCHMARK(DosWrap);
BBSAD_FORM_BENCHMARK(NulBlanks);
BBSAD_FORM_BENCHMARK(Hyperlinks);
BBSAD_FORM_BENCHMARK(Repeats);
BBSAD_FORM_BENCHMARK(PcBoard);
BBSAD_FORM_BENCHMARK(Avatar);
BBSAD_FORM_BENCHMARK(Pipe);
BENCHMARK_CAPTURE(ImportOneMegabyteXBin, Plain, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ImportOneMegabyteXBin, Runs, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
