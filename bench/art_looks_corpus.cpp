// The team's corpus of art that carries its own palette and font: 6 pieces
// a form (80 x 22, made by the tests' art editor, which knows every cell
// and colour), each imported as a sysop's file of that name. Prints, per
// form, how many pieces are taken, the share of cells that agree with the
// drawing, and how many come with the palette and font they were saved
// with (for TundraDraw: every cell's 24-bit colours as the chosen palette
// shows them, in 6 bits).
//
//     bbsad_art_looks_corpus
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/art/art_editor.h"
#include "tools/art/end_screen.h"

namespace {

using tools::Bytes;

struct Piece {
  Bytes file;
  std::optional<tools::ScreenFormat> named;
  Bytes cells;  // the screen the drawing makes
  Bytes palette, font;
  std::vector<test::TrueColourCell> trueColour;  // TundraDraw only
};

struct Tally {
  int taken = 0;
  long agreeing = 0, compared = 0;
  int looksKept = 0;
};

uint32_t SixBits(uint32_t rgb) {
  return ((rgb >> 18) & 0x3F) << 12 | ((rgb >> 10) & 0x3F) << 6 | ((rgb >> 2) & 0x3F);
}

uint32_t Shown(const Bytes& palette, int index) {
  return uint32_t{palette[3 * index]} << 12 | uint32_t{palette[3 * index + 1]} << 6 | palette[3 * index + 2];
}

Tally Measure(const std::vector<Piece>& pieces) {
  Tally tally;
  for (const Piece& piece : pieces) {
    tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(piece.file, piece.named);
    tally.compared += 80 * 22;
    if (!screen.ok()) continue;
    ++tally.taken;
    const Bytes& cells = screen.value().cells;
    for (int cell = 0; cell < 80 * 22; ++cell) {
      if (!piece.trueColour.empty()) {
        const test::TrueColourCell& drawn = piece.trueColour[static_cast<size_t>(cell)];
        uint8_t attribute = cells[static_cast<size_t>(2 * cell + 1)];
        bool same = cells[static_cast<size_t>(2 * cell)] == drawn.character &&
                    Shown(screen.value().palette, attribute >> 4) == SixBits(drawn.background) &&
                    (drawn.character == 0x20 ||
                     Shown(screen.value().palette, attribute & 0x0F) == SixBits(drawn.foreground));
        tally.agreeing += same;
      } else {
        tally.agreeing += cells[static_cast<size_t>(2 * cell)] == piece.cells[static_cast<size_t>(2 * cell)] &&
                          cells[static_cast<size_t>(2 * cell + 1)] == piece.cells[static_cast<size_t>(2 * cell + 1)];
      }
    }
    tally.looksKept += piece.trueColour.empty() ? screen.value().palette == piece.palette && screen.value().font == piece.font
                                                : screen.value().palette.size() == 48;
  }
  return tally;
}

// Foregrounds of `colours` 24-bit colours on a few backgrounds.
std::vector<test::TrueColourCell> TrueColourArt(unsigned seed, unsigned colours) {
  std::vector<test::TrueColourCell> cells(80 * 22);
  static const uint8_t Characters[] = {0xDB, 0xB1, 0xDC, 'a', '#', 0xFE, 0x01, 0x04};
  for (size_t at = 0; at < cells.size(); ++at) {
    unsigned k = static_cast<unsigned>(at) * 7 + seed * 131;
    if (at % 80 > 72 || (at / 80) % 6 == 5) continue;
    cells[at].character = Characters[k % 8];
    cells[at].foreground = (0x1F2E3Du * (1 + k % colours)) & 0xFFFFFF;
    cells[at].background = (k / 3) % 3 == 0 ? 0 : (0x0A0418u * (1 + (k / 5) % 5)) & 0xFFFFFF;
  }
  return cells;
}

}  // namespace

int main() {
  struct Form {
    const char* name;
    std::vector<Piece> pieces;
  };
  std::vector<Form> forms = {{"XBin, own palette and font", {}}, {"XBin in runs, own palette and font", {}},
                             {"ArtWorx (.ADF)", {}},              {"iCE Draw (.IDF)", {}},
                             {"TundraDraw (.TND), at most 16 colours", {}},
                             {"TundraDraw (.TND), more than 16 colours", {}}};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    test::Drawing drawing = test::SampleArt(80, 22, false, 100 + seed);
    Bytes cells = test::ScreenOf(drawing);
    Bytes palette = test::SamplePalette(seed), font = test::SampleFont(16, seed);
    for (bool compress : {false, true}) {
      test::XBinSaving saving;
      saving.compress = compress;
      saving.palette = saving.font = true;
      saving.paletteBytes = palette;
      saving.fontBytes = font;
      forms[compress ? 1 : 0].pieces.push_back(
          {test::SaveXBin(drawing, saving), tools::ScreenFormat::XBin, cells, palette, font, {}});
    }
    forms[2].pieces.push_back({test::SaveAdf(drawing, palette, font), tools::ScreenFormat::Adf, cells, palette, font, {}});
    forms[3].pieces.push_back({test::SaveIdf(drawing, font, palette), tools::ScreenFormat::Idf, cells, palette, font, {}});
    for (unsigned colours : {9u, 40u}) {
      std::vector<test::TrueColourCell> art = TrueColourArt(seed, colours);
      forms[colours == 9 ? 4 : 5].pieces.push_back({test::SaveTnd(art), tools::ScreenFormat::Tnd, {}, {}, {}, art});
    }
  }
  std::printf("| form | taken | cells agree | palette and font kept |\n|---|---|---|---|\n");
  for (const Form& form : forms) {
    Tally tally = Measure(form.pieces);
    std::set<uint32_t> colours;  // TundraDraw: the most any piece uses, in 6 bits
    size_t most = 0;
    for (const Piece& piece : form.pieces) {
      colours.clear();
      for (const test::TrueColourCell& cell : piece.trueColour) {
        colours.insert(SixBits(cell.background));
        if (cell.character != 0x20) colours.insert(SixBits(cell.foreground));
      }
      most = std::max(most, colours.size());
    }
    std::string name = form.name + (most ? " (" + std::to_string(most) + ")" : std::string());
    std::printf("| %s | %d of %zu | %.1f %% | %d of %zu |\n", name.c_str(), tally.taken, form.pieces.size(),
                100.0 * static_cast<double>(tally.agreeing) / static_cast<double>(tally.compared), tally.looksKept,
                form.pieces.size());
  }
  return 0;
}
