// The end-screen import on any bytes, read as a .BIN, as an .ANS, as each
// form with its own palette and font (.XB, .ADF, .IDF, .TND) and by its
// SAUCE record alone, with the default options and with a first row and
// column taken from the input. On success: 4,000 bytes with rows 22..24
// spaces with attribute 0Fh, an own palette of 48 bytes of 0..63 and an own
// font of 4,096 bytes if any, and a .BIN without SAUCE shows the file's own
// cells (its data, without a record cut short) unless its first bytes are
// the id of a form read by its content (XBin, iCE Draw, TundraDraw); every
// note is one line. On
// failure the problem is one line.
#include <algorithm>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/art/end_screen.h"
#include "tools/art/idf_screen.h"
#include "tools/art/sauce.h"
#include "tools/art/tnd_screen.h"
#include "tools/art/xbin_screen.h"

namespace {

using tools::Bytes;

bool OneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == std::string::npos;
}

void RequireShowable(const Bytes& cells) {
  fuzz::Require(cells.size() == EndScreenBytes, "an end screen that is not 4,000 bytes");
  size_t firstBlank = 2 * tools::ScreenColumns * tools::FirstBlankRow;
  for (size_t at = firstBlank; at < cells.size(); at += 2) {
    fuzz::Require(cells[at] == tools::BlankCharacter && cells[at + 1] == tools::BlankAttribute,
                  "rows 22..24 of an end screen are not blank");
  }
}

void Check(const Bytes& file, std::optional<tools::ScreenFormat> format, const tools::EndScreenOptions& options) {
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, format, options);
  if (!screen.ok()) {
    const tools::Problem& problem = screen.problem();
    fuzz::Require(OneLine(problem.rule), "a problem without a rule or of more than one line");
    fuzz::Require(problem.place.find('\n') == std::string::npos, "a problem's place of more than one line");
    return;
  }
  RequireShowable(screen.value().cells);
  const Bytes& palette = screen.value().palette;
  fuzz::Require(palette.empty() || (palette.size() == EndScreenPaletteBytes &&
                                    std::all_of(palette.begin(), palette.end(), [](uint8_t c) { return c <= 63; })),
                "an own palette that is not 16 colours of 0..63");
  fuzz::Require(screen.value().font.empty() || screen.value().font.size() == EndScreenFontBytes,
                "an own font that is not 256 glyphs of 16 lines");
  for (const std::string& note : screen.value().notes) {
    fuzz::Require(OneLine(note), "an empty note or one of more than one line");
  }
  tools::Result<tools::SaucedFile> sauced = tools::ReadSauce(file);
  const uint8_t* data = file.data();
  size_t dataEnd = sauced.ok() ? sauced.value().dataEnd : 0;
  bool knownByContent = tools::IsXBin(data, dataEnd) || tools::IsIdf(data, dataEnd) || tools::IsTnd(data, dataEnd);
  bool plainBin = format == tools::ScreenFormat::Bin && sauced.ok() && !sauced.value().sauce && !options.firstRow &&
                  !options.firstColumn && !knownByContent;
  if (plainBin) {
    // The data ends before a record cut short, which is left out with a note.
    size_t shown = std::min<size_t>(sauced.value().dataEnd, 2 * tools::ScreenColumns * tools::FirstBlankRow);
    fuzz::Require(std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(shown),
                             screen.value().cells.begin()),
                  "a .BIN end screen does not show the file's own cells");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes file(data, data + size);
  tools::EndScreenOptions chosen;
  if (size >= 2) {
    chosen.firstRow = data[0] % 64;
    chosen.firstColumn = data[1] % 200;
    chosen.iceColours = data[0] & 0x80;
  }
  for (const tools::EndScreenOptions& options : {tools::EndScreenOptions{}, chosen}) {
    for (std::optional<tools::ScreenFormat> format :
         {std::optional{tools::ScreenFormat::Bin}, std::optional{tools::ScreenFormat::Ans},
          std::optional{tools::ScreenFormat::XBin}, std::optional{tools::ScreenFormat::Adf},
          std::optional{tools::ScreenFormat::Idf}, std::optional{tools::ScreenFormat::Tnd},
          std::optional<tools::ScreenFormat>{}}) {
      Check(file, format, options);
    }
  }
  return 0;
}
