// The team's own pieces, saved in the forms real art files take, imported
// and checked cell by cell (character and attribute) against the drawing:
// CR LF lines, full rows that rely on the wrap, SAUCE with comments and iCE
// colours, a 60-row piece, a 160-column .BIN, private modes at start and
// end, a UTF-8 export, a file cut inside a sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/tools/art/art_editor.h"
#include "tools/art/end_screen.h"

namespace {

using tools::Bytes;
using tools::ScreenFormat;

// Filled by position in the list below, so the order of the fields matters, and a new one belongs
// at the end with a default.
struct Piece {
  std::string name;
  test::Drawing drawing;
  std::function<Bytes(const test::Drawing&)> save;
  ScreenFormat named = ScreenFormat::Ans;
  tools::EndScreenOptions options;
  bool ice = false;
  std::vector<std::string> notes;  // each must be among the import's notes
  // What is shown of the drawing; by default its rows and columns from the
  // options on.
  std::function<Bytes(const test::Drawing&)> shown;
};

// GoogleTest finds this by the argument's namespace and prints the name in its messages; without
// it a failing case would show the raw bytes of the struct.
void PrintTo(const Piece& piece, std::ostream* out) { *out << piece.name; }

class ArtPieces : public testing::TestWithParam<Piece> {};

// Saves the drawing, imports the bytes and compares with a screen made from the same drawing
// without going through a file. A difference can therefore come from the import or from the writer
// in the art editor.
TEST_P(ArtPieces, ImportCellByCell) {
  const Piece& piece = GetParam();
  tools::Result<tools::ImportedScreen> screen =
      tools::ImportEndScreen(piece.save(piece.drawing), piece.named, piece.options);
  // Must stop the test here, since value() is used below and a failed import has none.
  ASSERT_TRUE(screen.ok()) << screen.problem().place << ": " << screen.problem().rule;
  Bytes expected = piece.shown ? piece.shown(piece.drawing)
                               : test::ScreenOf(piece.drawing, static_cast<int>(piece.options.firstRow.value_or(0)),
                                                static_cast<int>(piece.options.firstColumn.value_or(0)));
  const Bytes& cells = screen.value().cells;
  // Checked before the loops, which index up to byte 3999.
  ASSERT_EQ(cells.size(), 4000u);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      size_t at = static_cast<size_t>(2 * (80 * row + column));
      // Stops at the first cell that differs: one misplaced cursor would otherwise report nearly
      // the whole screen.
      ASSERT_EQ(cells[at], expected[at]) << "character at row " << row << ", column " << column;
      ASSERT_EQ(cells[at + 1], expected[at + 1]) << "attribute at row " << row << ", column " << column;
    }
  }
  EXPECT_EQ(screen.value().iceColours, piece.ice);
  for (const std::string& note : piece.notes) {
    bool found = false;
    for (const std::string& given : screen.value().notes) {
      // A part of a note is enough, and notes that the piece doesn't list don't fail the test.
      found |= given.find(note) != std::string::npos;
    }
    EXPECT_TRUE(found) << "no note with: " << note;
  }
}

// The settings are captured by value, because the returned function runs in the test, long after
// this call's parameter is gone.
std::function<Bytes(const test::Drawing&)> Ansi(test::AnsiSaving saving) {
  return [saving](const test::Drawing& drawing) { return test::SaveAnsi(drawing, saving); };
}

std::function<Bytes(const test::Drawing&)> AnsiWithSauce(test::AnsiSaving saving, test::SauceFields sauce) {
  return [saving, sauce](const test::Drawing& drawing) {
    return test::WithSauce(test::SaveAnsi(drawing, saving), sauce);
  };
}

test::AnsiSaving Lf() {
  test::AnsiSaving saving;
  saving.crlf = false;
  return saving;
}

// With nothing trimmed or skipped, each row fills its width and SaveAnsi writes no line break at
// all, so the rows come out right just if the import wraps at the last column.
test::AnsiSaving FullRows() {
  test::AnsiSaving saving;
  saving.trimRows = false;
  saving.skipBlanks = false;
  return saving;
}

test::AnsiSaving BrightCodes() {
  test::AnsiSaving saving;
  saving.brightCodes = true;
  return saving;
}

test::AnsiSaving Utf8(bool byteOrderMark) {
  test::AnsiSaving saving;
  saving.utf8 = true;
  saving.byteOrderMark = byteOrderMark;
  return saving;
}

test::AnsiSaving PrivateModes() {
  test::AnsiSaving saving;
  // With the closing ones there are eight sequences. The note expected for this piece names six;
  // the clear ESC[2J and the move ESC[H are not among them. ESC[7h, without the question mark, is
  // named apart from ESC[?7h.
  saving.before = "\x1b[?7h\x1b[?33h\x1b[?25l\x1b[2J\x1b[H";
  saving.after = "\x1b[?33l\x1b[?25h\x1b[7h";
  return saving;
}

test::SauceFields IceWithComments() {
  test::SauceFields sauce;
  // Bit 0 is the iCE colours flag of the record. It turns attribute bit 7 from blink into a bright
  // background while the cell bytes stay the same.
  sauce.tFlags = 0x01;
  sauce.comments = {"A piece for the end screen, drawn by the team.", "Bright backgrounds: iCE colours."};
  return sauce;
}

tools::EndScreenOptions FromRow(int row) {
  tools::EndScreenOptions options;
  options.firstRow = row;
  return options;
}

tools::EndScreenOptions FromColumn(int column) {
  tools::EndScreenOptions options;
  options.firstColumn = column;
  return options;
}

// Asks for iCE colours by option, for a file without a SAUCE record to say so.
tools::EndScreenOptions Ice() {
  tools::EndScreenOptions options;
  options.iceColours = true;
  return options;
}

// The drawing less its last sequence and cell: the file is cut inside the
// SGR sequence before its last character.
Bytes CutInsideTheLastSequence(const test::Drawing& drawing) {
  // Needs a drawing from WithLastCell and the default settings; the sequence searched for is the
  // one they produce.
  Bytes file = test::SaveAnsi(drawing);
  const std::string last = "\x1b[0;1;33;44m";
  // Searches backwards, as the same colours may occur earlier in the piece. A reverse match points
  // at the last byte of the sequence, so rend() - at is the offset just past it, and taking off
  // the length gives its start.
  auto at = std::search(file.rbegin(), file.rend(), last.rbegin(), last.rend());
  size_t start = static_cast<size_t>(file.rend() - at) - last.size();
  // The rest of the sequence, the last cell and the closing ESC[0m all go.
  file.resize(start + 5);  // "ESC[0;1", cut short
  return file;
}

test::Drawing WithLastCell(test::Drawing drawing, int row, int column) {
  // The neighbour in 07h makes sure that the colour changes right before the last cell. If it
  // already had 1Eh, SaveAnsi would write no sequence there to cut. The column must be at least 1.
  drawing.Put(row, column - 1, 'x', 0x07);
  drawing.Put(row, column, 0xDB, 0x1E);  // yellow on blue: ESC[0;1;33;44m
  return drawing;
}

// The cut takes the last cell with it, so a blank is expected in its place; the cells before it
// must still arrive.
Bytes ScreenWithoutLastCell(const test::Drawing& drawing, int row, int column) {
  test::Drawing without = drawing;
  without.Put(row, column, ' ', 0x0F);
  return test::ScreenOf(without);
}

test::SauceFields BinaryText(int width) {
  test::SauceFields sauce;
  sauce.dataType = 5;
  // For data type 5 the file type holds half the width, 80 for 160 columns, so the width must be
  // even and at most 510. The size fields aren't used for this type and stay 0.
  sauce.fileType = static_cast<uint8_t>(width / 2);
  sauce.tInfo1 = 0;
  sauce.tInfo2 = 0;
  return sauce;
}

// For pieces whose art goes on below row 21. ScreenOf leaves the same three rows blank in the
// expected screen.
const std::string PromptRows = "rows 22..24 are kept blank for the DOS prompt";

// The last argument takes the test's name from the piece, so names must be unique and made of
// letters and digits. Seeds differ from piece to piece, except that both views of the first 60-row
// piece use seed 8.
INSTANTIATE_TEST_SUITE_P(
    Team, ArtPieces,
    testing::Values(
        Piece{"CrLfLines", test::SampleArt(80, 22, false, 1), Ansi({})},
        Piece{"LfLines", test::SampleArt(80, 22, false, 2), Ansi(Lf())},
        Piece{"FullRowsThatRelyOnTheWrap", test::SampleArt(80, 25, false, 3), Ansi(FullRows()),
              ScreenFormat::Ans, {}, false, {PromptRows}},
        Piece{"FullRowsInABlinkingPiece", test::SampleArt(80, 22, true, 4), Ansi(FullRows())},
        Piece{"BrightCodesForBlinkAndIntensity", test::SampleArt(80, 22, true, 5), Ansi(BrightCodes())},
        Piece{"SauceWithCommentsAndIce", test::SampleArt(80, 25, true, 6), AnsiWithSauce({}, IceWithComments()),
              ScreenFormat::Ans, {}, true, {"iCE colours (SAUCE)", PromptRows}},
        Piece{"IceAskedFor", test::SampleArt(80, 22, true, 7), Ansi({}), ScreenFormat::Ans, Ice(), true},
        Piece{"SixtyRowsShowTheTop", test::SampleArt(80, 60, false, 8), AnsiWithSauce({}, {}), ScreenFormat::Ans, {},
              false, {"the art has 60 rows: the screen shows rows 0..21 (--rows N chooses the first)"}},
        Piece{"SixtyRowsFromRow30", test::SampleArt(80, 60, false, 8), Ansi({}), ScreenFormat::Ans, FromRow(30),
              false, {"the art has 60 rows: the screen shows rows 30..51"}},
        Piece{"SixtyRowsNamedBinFromRow50", test::SampleArt(80, 60, false, 9),
              AnsiWithSauce(FullRows(), [] {
                // The types stay at their defaults, Character and ANSi, while the piece is named
                // as .BIN: the record has to win over the name.
                test::SauceFields tall;
                tall.tInfo2 = 60;
                return tall;
              }()),
              ScreenFormat::Bin, FromRow(50), false,
              {"read as ANSi, as its SAUCE record says", "the art has 60 rows: the screen shows rows 50..71"}},
        Piece{"BinOf160Columns", test::SampleArt(160, 25, true, 10),
              [](const test::Drawing& d) { return test::WithSauce(test::SaveBin(d), BinaryText(160)); },
              ScreenFormat::Bin, {}, false, {"the art is 160 columns wide: the screen shows columns 0..79"}},
        Piece{"BinOf160ColumnsRightHalf", test::SampleArt(160, 25, false, 11),
              [](const test::Drawing& d) { return test::WithSauce(test::SaveBin(d), BinaryText(160)); },
              ScreenFormat::Bin, FromColumn(80), false, {"shows columns 80..159"}},
        Piece{"AnsiOf160Columns", test::SampleArt(160, 30, false, 12),
              AnsiWithSauce({}, [] {
                // SaveAnsi writes no width into the file, so the record carries it. Shown from
                // column 40, the screen holds columns 40..119.
                test::SauceFields wide;
                wide.tInfo1 = 160;
                wide.tInfo2 = 30;
                return wide;
              }()),
              ScreenFormat::Ans, FromColumn(40), false, {"the art is 160 columns wide"}},
        Piece{"PrivateModesAtStartAndEnd", test::SampleArt(80, 22, false, 13), Ansi(PrivateModes()),
              ScreenFormat::Ans, {}, false,
              {"skipped 6 sequences that an end screen has no use for: ESC[7h, ESC[?25h, ESC[?25l, ESC[?33h, "
               "ESC[?33l, ESC[?7h"}},
        Piece{"Utf8Export", test::SampleArt(80, 22, false, 14), Ansi(Utf8(false)), ScreenFormat::Ans, {}, false,
              {"read as UTF-8 and converted to code page 437"}},
        Piece{"Utf8ExportWithByteOrderMarkAndSauce", test::SampleArt(80, 25, true, 15),
              AnsiWithSauce(Utf8(true), IceWithComments()), ScreenFormat::Ans, {}, true,
              {"read as UTF-8 and converted to code page 437"}},
        Piece{"CutInsideASequence", WithLastCell(test::SampleArt(80, 22, false, 16), 21, 79),
              CutInsideTheLastSequence, ScreenFormat::Ans, {}, false,
              {"skipped 1 sequence that an end screen has no use for: ESC[0;1 cut short"},
              [](const test::Drawing& d) { return ScreenWithoutLastCell(d, 21, 79); }}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
