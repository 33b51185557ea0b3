// Importing ANSI art as the end screen: a 1 MB file of tall art (80-column
// rows of blocks and colour changes, CR LF lines, every 50th row with a
// private-mode sequence; each full row followed by CR LF, so read with the
// deferred wrap), the same art as a UTF-8 export, and 1 MB of each of the
// other forms, those with their own palette and font among them. Reported as the median of repetitions, beside the bytes read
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

// The forms that carry their own looks: 16 colours and an 8 x 16 font.
tools::Bytes Looks(bool paletteFirst) {
  tools::Bytes palette, font;
  for (int i = 0; i < 48; ++i) palette.push_back(static_cast<uint8_t>(i * 5 % 64));
  for (int i = 0; i < 4096; ++i) font.push_back(static_cast<uint8_t>(i * 37));
  tools::Bytes looks = paletteFirst ? palette : font;
  const tools::Bytes& second = paletteFirst ? font : palette;
  looks.insert(looks.end(), second.begin(), second.end());
  return looks;
}

// An XBin as TallXBin has it, with its own palette and font after the header.
tools::Bytes TallXBinWithLooks(size_t bytes, bool runs) {
  tools::Bytes file = TallXBin(bytes, runs);
  file[10] |= 0x03;
  tools::Bytes looks = Looks(true);
  file.insert(file.begin() + 11, looks.begin(), looks.end());
  return file;
}

// ArtWorx: version, 64 colours, font, then 80-column cells.
tools::Bytes TallAdf(size_t bytes) {
  tools::Bytes file = {1};
  for (int i = 0; i < 192; ++i) file.push_back(static_cast<uint8_t>(i % 64));
  file.resize(file.size() + 4096, 0x3C);
  for (int row = 0; file.size() < bytes; ++row) {
    for (int column = 0; column < 80; ++column) {
      file.push_back((column + row) % 3 == 0 ? 0xB1 : 0xDB);
      file.push_back(static_cast<uint8_t>((row % 8) << 4 | (row + column / 8) % 16));
    }
  }
  return file;
}

// iCE Draw: 80-column rows of runs of 8 equal cells, then font and palette.
tools::Bytes TallIdf(size_t bytes) {
  tools::Bytes file = {0x04, '1', '.', '4', 0, 0, 0, 0, 79, 0, 0, 0};
  for (int row = 0; file.size() < bytes; ++row) {
    for (int column = 0; column < 80; column += 8) {
      file.insert(file.end(), {0x01, 0x00, 8, 0, static_cast<uint8_t>(row % 3 == 0 ? 0xB1 : 0xDB),
                               static_cast<uint8_t>((row % 8) << 4 | (row + column / 8) % 16)});
      file.push_back('a' + static_cast<uint8_t>(row % 26));  // and one cell alone
      file.push_back(0x07);
    }
  }
  file[10] = 0xFF;  // the last row: as many as there are
  file[11] = 0xFF;
  tools::Bytes looks = Looks(false);
  file.insert(file.end(), looks.begin(), looks.end());
  return file;
}

// TundraDraw: 80-column rows, a colour change every 8 cells from a few
// hundred 24-bit colours.
tools::Bytes TallTnd(size_t bytes) {
  tools::Bytes file = {0x18, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
  for (int row = 0; file.size() < bytes; ++row) {
    for (int column = 0; column < 80; column += 8) {
      uint32_t foreground = static_cast<uint32_t>(0x203040 * (1 + (row + column) % 97)) & 0xFFFFFF;
      uint32_t background = static_cast<uint32_t>(0x081018 * (row % 5)) & 0xFFFFFF;
      file.push_back(0x06);
      file.push_back(0xDB);
      for (uint32_t colour : {foreground, background}) {
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(colour >> shift));
      }
      for (int cell = 1; cell < 8; ++cell) file.push_back((cell + row) % 3 == 0 ? 0xB1 : 0xDB);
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
void ImportOneMegabyteXBinWithLooks(benchmark::State& state, bool runs) {
  Import(state, TallXBinWithLooks(1 << 20, runs), tools::ScreenFormat::XBin);
}
void ImportOneMegabyteAdf(benchmark::State& state) { Import(state, TallAdf(1 << 20), tools::ScreenFormat::Adf); }
void ImportOneMegabyteIdf(benchmark::State& state) { Import(state, TallIdf(1 << 20), tools::ScreenFormat::Idf); }
void ImportOneMegabyteTnd(benchmark::State& state) { Import(state, TallTnd(1 << 20), tools::ScreenFormat::Tnd); }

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
BENCHMARK_CAPTURE(ImportOneMegabyteXBinWithLooks, Plain, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ImportOneMegabyteXBinWithLooks, Runs, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ImportOneMegabyteAdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ImportOneMegabyteIdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ImportOneMegabyteTnd)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
