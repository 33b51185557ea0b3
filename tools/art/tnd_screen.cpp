/*
 * Runs the command stream into a grid of cells in 24-bit colours, then cuts the colours to a
 * 16-entry palette and packs each cell as a character byte and an attribute byte. The stream is
 * run to its end before a colour is counted, because a cursor move can go back and draw over a
 * cell. The palette is chosen from the shown cells alone, yet every cell of the grid is then
 * mapped to it. Counting and comparing work on 18-bit colours, while the grid keeps the full 24
 * bits.
 */
#include "tools/art/tnd_screen.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace tools {
namespace {

constexpr uint8_t Id[TndIdBytes] = {0x18, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
constexpr uint8_t MoveCommand = 0x01;
constexpr uint8_t ForegroundCommand = 0x02;
constexpr uint8_t BackgroundCommand = 0x04;
constexpr uint8_t BothCommand = 0x06;
// A move further down is no art but a damaged file (65,535 rows of 80).
constexpr uint32_t LargestRow = 0xFFFF;
constexpr uint32_t LightGrey = 0xAAAAAA;
constexpr uint32_t Black = 0x000000;
// Lies above every 24-bit colour, so it cannot be taken for a real one: it marks palette entries
// still free and makes the first look-up of a LastLookUp miss.
constexpr uint32_t NoColour = 0xFFFFFFFF;

// A colour cut to the DAC's 6 bits a component: 18 bits, red highest.
uint32_t SixBits(uint32_t rgb) {
  // Each component loses its low two bits: AAAAAAh becomes 2Ah three times, 2AAAAh. Colours that
  // differ only in those bits count as one.
  return ((rgb >> 18) & 0x3F) << 12 | ((rgb >> 10) & 0x3F) << 6 | ((rgb >> 2) & 0x3F);
}

// k = 0 is red (shift 12), 1 green (shift 6), 2 blue (shift 0).
uint32_t Component(uint32_t colour, int k) { return (colour >> (12 - 6 * k)) & 0x3F; }

uint32_t Distance(uint32_t a, uint32_t b) {
  uint32_t sum = 0;
  for (int k = 0; k < 3; ++k) {
    // Signed, since either component may be the larger; the sum is at most 3 x 63 x 63 = 11,907.
    int32_t d = static_cast<int32_t>(Component(a, k)) - static_cast<int32_t>(Component(b, k));
    sum += static_cast<uint32_t>(d * d);
  }
  return sum;
}

struct Cell {
  uint8_t character = 0x20;
  uint32_t foreground = LightGrey;
  uint32_t background = Black;
};

// These three codes show as blanks, so the foreground of such a cell must not compete for a
// palette entry.
bool Inked(uint8_t character) { return character != 0x00 && character != 0x20 && character != 0xFF; }

// The 16 colours by use: entry 0 the background used most, then the rest
// most used first, ties by the lower colour; black fills what is left.
std::array<uint32_t, 16> ChooseColours(const std::map<uint32_t, uint64_t>& uses,
                                       const std::map<uint32_t, uint64_t>& backgrounds) {
  std::vector<std::pair<uint32_t, uint64_t>> byUse(uses.begin(), uses.end());
  // Orders the larger count first, so the "smallest" element is the most used one; with equal
  // counts colour 3 comes before colour 9.
  auto more = [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; };
  std::stable_sort(byUse.begin(), byUse.end(), more);
  std::array<uint32_t, 16> colours{};
  colours.fill(NoColour);
  size_t count = 0;
  if (!backgrounds.empty()) {
    colours[count++] = std::min_element(backgrounds.begin(), backgrounds.end(), more)->first;
  }
  for (const auto& [colour, used] : byUse) {
    if (count == colours.size()) break;
    // The background in entry 0 is normally among `uses` as well. Only the filled entries are
    // searched, so that it is not entered twice.
    if (std::find(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(count), colour) ==
        colours.begin() + static_cast<std::ptrdiff_t>(count)) {
      colours[count++] = colour;
    }
  }
  for (uint32_t& colour : colours) {
    if (colour == NoColour) colour = Black;
  }
  return colours;
}

uint8_t Nearest(const std::array<uint32_t, 16>& colours, uint32_t colour) {
  uint8_t best = 0;
  for (uint8_t i = 1; i < colours.size(); ++i) {
    // Strictly less, so that on a tie the lower entry stays.
    if (Distance(colours[i], colour) < Distance(colours[best], colour)) best = i;
  }
  return best;
}

uint32_t BigEndian32(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

}  // namespace

bool IsTnd(const uint8_t* data, size_t size) {
  return size >= TndIdBytes && std::equal(std::begin(Id), std::end(Id), data);
}

Result<ArtWithLooks> ReadTnd(const uint8_t* data, size_t size, int64_t firstRow, int64_t firstColumn,
                             int64_t shownRows) {
  if (!IsTnd(data, size)) {
    return Problem{"byte 0", "does not begin with 18h and \"TUNDRA24\", as a TundraDraw file does: this is not "
                             "TundraDraw art, or it is damaged"};
  }
  // One blank row from the start: a file with nothing after its id still gives 80 x 1 cells.
  std::vector<Cell> cells(TndWidth);
  Cell pen;
  // `column` stays below 80, as moves are checked and drawing wraps. `row` may reach 65,536 after
  // the very last cell, which is a problem only if another character follows.
  uint64_t row = 0;
  uint64_t column = 0;
  auto cut = [size](size_t at, const char* what) {
    return Problem{"byte " + std::to_string(at), std::string("the TND ends within ") + what +
                                                     " (byte " + std::to_string(size) +
                                                     "): the file is cut short; save it again from the art editor"};
  };
  for (size_t at = TndIdBytes; at < size;) {
    uint8_t byte = data[at];
    if (byte == MoveCommand) {
      // The command byte and two 4-byte numbers. `at` is below `size` here, so the subtraction
      // cannot wrap.
      if (size - at < 9) return cut(at, "a cursor move");
      uint32_t toRow = BigEndian32(data + at + 1);
      uint32_t toColumn = BigEndian32(data + at + 5);
      if (toRow > LargestRow || toColumn >= TndWidth) {
        return Problem{"byte " + std::to_string(at), "the TND moves its cursor to row " + std::to_string(toRow) +
                                                         ", column " + std::to_string(toColumn) +
                                                         ", outside 65,536 rows of 80 columns: the file is damaged"};
      }
      // A move adds no rows; the grid grows only when something is drawn at the new place.
      row = toRow;
      column = toColumn;
      at += 9;
      continue;
    }
    size_t colours = byte == ForegroundCommand || byte == BackgroundCommand ? 1 : byte == BothCommand ? 2 : 0;
    // The command, its character and 4 bytes a colour: 6 bytes for one colour, 10 for both. A
    // plain character is 1 byte and always passes the length test.
    size_t length = colours ? 2 + 4 * colours : 1;
    if (size - at < length) return cut(at, "a colour change");
    uint8_t character = colours ? data[at + 1] : byte;
    // The mask drops the first of the four bytes whatever it holds. The pen keeps its colours for
    // the characters that follow.
    if (byte == ForegroundCommand || byte == BothCommand) pen.foreground = BigEndian32(data + at + 2) & 0xFFFFFF;
    if (byte == BackgroundCommand) pen.background = BigEndian32(data + at + 2) & 0xFFFFFF;
    if (byte == BothCommand) pen.background = BigEndian32(data + at + 6) & 0xFFFFFF;
    at += length;
    // `at` is already past the command, hence `at - length` in the message.
    if (row > LargestRow) {
      return Problem{"byte " + std::to_string(at - length), "the TND runs past 65,536 rows: the file is damaged"};
    }
    // Grows by whole rows, so the size stays a multiple of 80, and rows skipped by a move are
    // filled with default cells.
    size_t needed = static_cast<size_t>((row + 1) * TndWidth);
    if (cells.size() < needed) cells.resize(needed);
    Cell& cell = cells[static_cast<size_t>(row * TndWidth + column)];
    cell = pen;
    cell.character = character;
    if (++column == TndWidth) {
      column = 0;
      ++row;
    }
  }
  // The colours of the shown cells, cut to 6 bits.
  std::map<uint32_t, uint64_t> uses;
  std::map<uint32_t, uint64_t> backgrounds;
  int64_t rows = static_cast<int64_t>(cells.size()) / TndWidth;
  // Art shorter than the shown rows ends the loop early. `firstRow` and `firstColumn` must not be
  // negative, as they go straight into the index.
  for (int64_t r = firstRow; r < std::min(rows, firstRow + shownRows); ++r) {
    for (int64_t c = firstColumn; c < TndWidth; ++c) {
      const Cell& cell = cells[static_cast<size_t>(r * TndWidth + c)];
      // A cell gives one use to its background, and one to its foreground only when the character
      // is inked.
      ++uses[SixBits(cell.background)];
      ++backgrounds[SixBits(cell.background)];
      if (Inked(cell.character)) ++uses[SixBits(cell.foreground)];
    }
  }
  // With no cell shown both maps are empty: the palette is all black and every cell takes entry 0.
  std::array<uint32_t, 16> palette = ChooseColours(uses, backgrounds);
  ArtWithLooks art;
  art.width = TndWidth;
  art.cells.reserve(2 * cells.size());
  // Colours come in runs (and every cell never drawn is light grey on
  // black): each of the two keeps the last one it looked up.
  std::map<uint32_t, uint8_t> nearest;
  struct LastLookUp {
    uint32_t rgb = NoColour;
    uint8_t index = 0;
  } lastForeground, lastBackground;
  // Two steps: the layer's last colour, then the map by 18-bit colour, so that Nearest runs only
  // once for each distinct cut colour.
  auto indexOf = [&](uint32_t rgb, LastLookUp& last) {
    if (rgb != last.rgb) {
      uint32_t colour = SixBits(rgb);
      auto found = nearest.find(colour);
      if (found == nearest.end()) found = nearest.emplace(colour, Nearest(palette, colour)).first;
      last = {rgb, found->second};
    }
    return last.index;
  };
  for (const Cell& cell : cells) {
    uint8_t background = indexOf(cell.background, lastBackground);
    // A background of 8 or more sets attribute bit 7, which text mode takes for blinking unless
    // iCE colours are on. Background 9 with foreground 3 gives 93h.
    art.iceColours |= background >= 8;
    art.cells.push_back(cell.character);
    art.cells.push_back(static_cast<uint8_t>(background << 4 | indexOf(cell.foreground, lastForeground)));
  }
  for (uint32_t colour : palette) {
    for (int k = 0; k < 3; ++k) art.looks.palette.push_back(static_cast<uint8_t>(Component(colour, k)));
  }
  // `uses` holds the distinct cut colours of the shown cells. Up to 16 of them all have an entry
  // of their own, so the nearest is mentioned only above that.
  art.looks.notes.push_back("its 24-bit colours are shown in 16 chosen for it (" + std::to_string(uses.size()) +
                            " colours in 6 bits a component" +
                            (uses.size() > 16 ? ", each of the others by the nearest of them)" : ")"));
  return art;
}

}  // namespace tools
