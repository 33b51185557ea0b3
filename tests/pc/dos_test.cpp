// DOS service 02h with its teletype echo, and 4Ch.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/frame.h"
#include "pc/machine.h"
#include "tests/pc/machine_access.h"

namespace {

using pc_test::Event;
using pc_test::EventLog;
using pc_test::ReadIndexed;
namespace port = pc::port;

// Characters go to the machine one at a time through WriteCharacter, and the tests compare what
// that leaves behind: the cursor, the text cells, the clock and the observer's log. The cursor is
// read back from the CRTC registers and turned into a row and column, so it can be checked against
// the one in a composed frame. A video mode is set before any check of the screen, since it clears
// the cells and homes the cursor.
struct Cursor {
  int row, column;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// The two registers hold the high and low byte of a cell number that counts 80 cells to a row: 81
// gives row 1, column 1. ReadIndexed selects its register before reading, so the order in which
// the two operands are evaluated does not matter. The call costs port time and changes the
// selected CRTC index.
Cursor CrtcCursor(pc::Machine& machine) {
  int location = ReadIndexed(machine, port::CrtcIndex, 0x0E) << 8 | ReadIndexed(machine, port::CrtcIndex, 0x0F);
  return {location / 80, location % 80};
}

void Write(pc::Machine& machine, const std::string& characters) {
  for (char c : characters) {
    machine.WriteCharacter(static_cast<uint8_t>(c));
  }
}

struct TeletypeCase {
  const char* name;
  std::string output;
  Cursor cursor;
};

TEST(Teletype, MovesTheCursorLikeTheBios) {
  // Of 81 dashes, 80 fill row 0 and the last goes to column 0 of row 1, leaving the cursor at
  // column 1. Of 30 line feeds, 24 reach the bottom row and the other six scroll. Backspace at
  // column 0 stays where it is.
  const TeletypeCase cases[] = {
      {"nothing", "", {0, 0}},
      {"a character advances", "ab", {0, 2}},
      {"line feed keeps the column", "abc\n", {1, 3}},
      {"22 line feeds", std::string(22, '\n'), {22, 0}},
      {"carriage return", "abc\r", {0, 0}},
      {"backspace", "abc\b", {0, 2}},
      {"backspace at column 0", "\b", {0, 0}},
      {"bell does nothing", "a\a", {0, 1}},
      {"wraps at column 80", std::string(81, '-'), {1, 1}},
      {"line feed on the bottom row stays there", std::string(30, '\n') + "x", {24, 1}},
  };
  for (const TeletypeCase& c : cases) {
    pc::Machine machine;
    machine.SetVideoMode(0x03);
    Write(machine, c.output);
    EXPECT_EQ(CrtcCursor(machine), c.cursor) << c.name;
    pc::Frame frame;
    machine.ComposeNow(frame);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Cursor{frame.cursorRow, frame.cursorColumn}), c.cursor) << c.name;
  }
}

TEST(Teletype, WritesCharactersAtTheCursorKeepingTheAttribute) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  // Cell 81 is row 1, column 1, where the 'A' will land; its attribute is the odd byte after the
  // character.
  machine.WriteByte(0xB800, 2 * 81 + 1, 0x4F);
  // The line feed leads to cell 80, where the space goes, and 'A' follows in 81. Carriage return
  // and line feed lead to cell 160, where 'B' is written and then replaced by 'C'.
  Write(machine, "\n A\r\nB\bC\a");
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 81), 'A');
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 81 + 1), 0x4F);
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 160), 'C') << "backspace moves back, the next character overwrites";
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 80), ' ');
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 161), ' ') << "bell writes nothing";
}

TEST(Teletype, ScrollsTheScreenUpPastTheBottomRow) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  machine.WriteByte(0xB800, 2 * 80 * 1, 'T');   // row 1
  machine.WriteByte(0xB800, 2 * 80 * 24, 'U');  // row 24
  // From row 0, 24 line feeds just reach row 24; the 25th is the first to scroll.
  Write(machine, std::string(24, '\n'));
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 80), 'T') << "no scroll yet";
  Write(machine, "\n");
  EXPECT_EQ(machine.ReadByte(0xB800, 0), 'T');
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 80 * 23), 'U');
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 80 * 24), ' ');
  // The row that scrolls in is made of spaces with attribute 07h.
  EXPECT_EQ(machine.ReadByte(0xB800, 2 * 80 * 24 + 1), 0x07);
}

TEST(Teletype, GraphicsModesMoveTheCursorButDrawNothing) {
  pc::Machine machine;
  machine.SetVideoMode(0x13);
  Write(machine, "\nab");
  EXPECT_EQ(CrtcCursor(machine), (Cursor{1, 2}));
  EXPECT_TRUE(machine.vga().memory == pc::VideoMemory{});
}

TEST(DosOutput, EveryCharacterReachesTheObserverInOrder) {
  pc::Machine machine;
  EventLog log(machine);
  Write(machine, "a\n\r\a");
  std::vector<uint64_t> characters;
  for (const Event& event : log.Of(Event::DosOutput)) {
    characters.push_back(event.value);
  }
  EXPECT_EQ(characters, (std::vector<uint64_t>{'a', '\n', '\r', '\a'}));
}

// Redirected to a file or a pipe, DOS output reaches the observer alone: no
// cursor move, no character drawn, no scroll, and the call costs the same.
TEST(DosOutput, RedirectedItLeavesTheScreenAndTheCursorAsTheyWere) {
  pc::Machine shown;
  shown.SetVideoMode(0x03);
  pc::Machine redirected;
  redirected.SetVideoMode(0x03);
  redirected.SetDosOutputShown(false);
  EventLog log(redirected);
  // A copy, not a reference, so it keeps the memory as it was before any output.
  const pc::VideoMemory before = redirected.vga().memory;
  const pc::Dots shownFrom = shown.Now();
  const pc::Dots redirectedFrom = redirected.Now();
  Write(shown, std::string(22, '\n'));
  Write(redirected, std::string(22, '\n'));
  EXPECT_EQ(CrtcCursor(shown), (Cursor{22, 0}));
  EXPECT_EQ(CrtcCursor(redirected), (Cursor{0, 0}));
  // The cursor reads above also cost time, but equally on both machines, so the difference still
  // compares the output calls.
  EXPECT_EQ(redirected.Now() - redirectedFrom, shown.Now() - shownFrom);
  Write(redirected, std::string(30, '\n') + "text");
  EXPECT_EQ(CrtcCursor(redirected), (Cursor{0, 0}));
  EXPECT_TRUE(redirected.vga().memory == before) << "nothing drawn, nothing scrolled";
  EXPECT_EQ(log.Of(Event::DosOutput).size(), 22u + 30u + 4u);
}

TEST(Terminate, ThrowsProgramExitWithTheCode) {
  pc::Machine machine;
  try {
    machine.Terminate(7);
    // Reached only if Terminate returns, since it ends the program by throwing.
    FAIL() << "Terminate returned";
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 7);
  }
}

}  // namespace
