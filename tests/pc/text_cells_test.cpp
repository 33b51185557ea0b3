// Every way of gathering word mode's text that this CPU runs gives the
// plain way's cells: rows apart, rows that share memory, and a screen that
// ends at the last byte of video memory.
#include "pc/vga/text_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "pc/vga/memory.h"

namespace {

struct GatherCase {
  const char* name;
  size_t firstByte;  // where the screen's first cell lies in the memory
  size_t rowStride;
};

constexpr size_t MemoryBytes = sizeof(pc::VideoMemory::cells);
constexpr size_t ScreenSpan = (pc::TextRows - 1) * 640 + pc::TextColumns * pc::WordModeCellStride;

const GatherCase GatherCases[] = {
    {"rows of 80 cells from the start", 0, 640},
    {"a wider virtual screen", 8 * 37, 8 * 132},
    {"rows that overlap", 8 * 5, 8 * 3},
    {"every row the same", 8 * 100, 0},
    {"the last cell in the memory's last quadword", MemoryBytes - ScreenSpan, 640},
};

TEST(WordModeText, EveryWayGivesThePlainWaysCells) {
  auto memory = std::make_unique<pc::VideoMemory>();
  // Every byte different from its neighbours, so that a byte from the
  // wrong plane or cell shows.
  for (size_t i = 0; i < MemoryBytes; ++i) memory->cells[i] = uint8_t(i * 37 + i / 251);
  const auto ways = pc::WordModeTextWays();
  ASSERT_FALSE(ways.empty());
  EXPECT_STREQ(ways.front().name, "plain");
  for (const GatherCase& c : GatherCases) {
    const uint8_t* first = memory->cells.data() + c.firstByte;
    std::array<uint8_t, pc::TextBytes> plain{};
    ways.front().gather(first, c.rowStride, plain.data());
    // The plain way itself: cell (row, column)'s two bytes where they lie.
    for (int row : {0, 11, 24}) {
      for (int column : {0, 1, 7, 8, 15, 16, 79}) {
        const uint8_t* cell = first + row * c.rowStride + column * pc::WordModeCellStride;
        const size_t at = row * pc::TextRowBytes + column * 2;
        EXPECT_EQ(plain[at], cell[0]) << c.name << " row " << row << " column " << column;
        EXPECT_EQ(plain[at + 1], cell[1]) << c.name << " row " << row << " column " << column;
      }
    }
    for (const pc::WordModeTextWay& way : ways) {
      std::array<uint8_t, pc::TextBytes> gathered;
      gathered.fill(0xA5);
      way.gather(first, c.rowStride, gathered.data());
      EXPECT_EQ(gathered, plain) << way.name << ": " << c.name;
    }
  }
}

}  // namespace
