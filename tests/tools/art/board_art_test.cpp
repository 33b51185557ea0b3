// Art as boards keep it, saved by the team's art editor: NUL blanks, string
// sequences (hyperlinks), repeats, the deferred wrap of today's terminals,
// a cut SAUCE record, the boards' own colour codes (PCBoard, Avatar/0, pipe
// codes) and UTF-8 exports with characters code page 437 lacks. Each piece
// must read cell for cell as it was drawn, with the notes that say how.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/art/art_editor.h"
#include "tests/tools/art/expect_cells.h"
#include "tests/tools/sample_content.h"
#include "tools/art/end_screen.h"

namespace {

using tools::Bytes;
using tools::Problem;
using tools::ScreenFormat;
using Codes = test::AnsiSaving::Codes;

// Copies the text byte for byte, so a NUL inside it survives. A literal that holds one must come
// as a std::string of explicit length, as the 8-byte case below does.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

using test::ExpectCells;

// Applies the change to a default AnsiSaving, so a case states just what differs. The parameter is
// a plain function pointer: a lambda passed here must not capture.
test::AnsiSaving Saving(void (*change)(test::AnsiSaving&)) {
  test::AnsiSaving saving;
  change(saving);
  return saving;
}

// Full rows that rely on the wrap, with no colour beyond the 16 of pipe
// codes and Avatar: the team's test piece.
// Rules of one block across three rows, as end screens have them, for runs
// that repeats can write.
test::Drawing Piece(unsigned seed) {
  test::Drawing drawing = test::SampleArt(80, 22, false, seed);
  // The attribute 0x08 + row % 8 gives 08h in row 0, 09h in row 9 and 0Eh in row 14: bright
  // colours on black. Columns 1 to 78 become one run of 78 equal cells, while columns 0 and 79
  // keep what the sample drew.
  for (int row : {0, 9, 14}) {
    for (int column = 1; column < 79; ++column) {
      drawing.Put(row, column, 0xDC, static_cast<uint8_t>(0x08 + row % 8));
    }
  }
  return drawing;
}

// The drawing is the expected picture; the file is saved from a second drawing of the same seed,
// so the seeds within a case must match. Notes is the full list in order, and an empty one means
// the import must have nothing to remark.
struct PieceCase {
  std::string name;
  test::Drawing drawing;
  Bytes file;
  std::vector<std::string> notes;
};

void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

class BoardPieces : public testing::TestWithParam<PieceCase> {};

TEST_P(BoardPieces, ReadCellForCellWithTheirNotes) {
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(GetParam().file, ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok()) << screen.problem().place << ": " << screen.problem().rule;
  ExpectCells(screen.value().cells, test::ScreenOf(GetParam().drawing));
  EXPECT_EQ(screen.value().notes, GetParam().notes);
}

// The count must not exceed the file's size, or the unsigned subtraction wraps to a huge size. The
// SAUCE case passes 128 - 41 = 87, which leaves the first 41 bytes of the record.
Bytes Cut(Bytes file, size_t bytes) {
  file.resize(file.size() - bytes);
  return file;
}

const std::string Skipped = " that an end screen has no use for: ";

// In the cut SAUCE case the record begins after the art and its 1Ah, hence the size plus 1 in the
// note. The closing lambda makes the test's name from the case's, so names must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Team, BoardPieces,
    testing::Values(
        PieceCase{"NulBlanks", Piece(1),
                  test::SaveAnsi(Piece(1), Saving([](test::AnsiSaving& s) { s.nulBlanks = true; })), {}},
        PieceCase{"OscHyperlinkAroundTheArt", Piece(2),
                  test::SaveAnsi(Piece(2), Saving([](test::AnsiSaving& s) {
                                   // The opening sequence ends in BEL and the closing one in ESC
                                   // \, so both ends of an OSC string are tried. Neither the
                                   // address nor a terminator may leave a cell behind.
                                   s.before = "\x1b]8;;https://bbs.example/join\x07";
                                   s.after = "\x1b]8;;\x1b\\";
                                 })),
                  {"skipped 2 sequences" + Skipped + "OSC x2"}},
        PieceCase{"OtherStringsEndedByStOrBel", Piece(3),
                  test::SaveAnsi(Piece(3), Saving([](test::AnsiSaving& s) {
                                   s.before = "\x1bPq#0;2;0;0;0\x1b\\\x1b_app\x07\x1b^privacy\x1b\\\x1bXstart\x07";
                                 })),
                  {"skipped 4 sequences" + Skipped + "APC, DCS, PM, SOS"}},
        PieceCase{"Repeats", Piece(4), test::SaveAnsi(Piece(4), Saving([](test::AnsiSaving& s) { s.repeats = true; })),
                  {}},
        PieceCase{"CutSauceRecord", Piece(5), Cut(test::WithSauce(test::SaveAnsi(Piece(5)), {}), 128 - 41),
                  {"the SAUCE record at byte " + std::to_string(test::SaveAnsi(Piece(5)).size() + 1) +
                   " is cut short (41 of its 128 bytes): it is ignored and the art read without it"}},
        PieceCase{"PcBoardColourCodes", Piece(6),
                  test::SaveAnsi(Piece(6), Saving([](test::AnsiSaving& s) { s.codes = Codes::PcBoard; })),
                  {"read with PCBoard @X colour codes, as its text has them"}},
        PieceCase{"PcBoardBySauce", Piece(7),
                  test::WithSauce(test::SaveAnsi(Piece(7),
                                                 Saving([](test::AnsiSaving& s) { s.codes = Codes::PcBoard; })),
                                  [] {
                                    // File type 4 names the @X codes in the record itself. The
                                    // import then does not have to infer them from the text, so no
                                    // note is expected, unlike the case above with the same codes.
                                    test::SauceFields sauce;
                                    sauce.fileType = 4;
                                    return sauce;
                                  }()),
                  {}},
        PieceCase{"AvatarWithRepeatsAndMoves", Piece(8),
                  test::SaveAnsi(Piece(8), Saving([](test::AnsiSaving& s) { s.codes = Codes::Avatar; })),
                  {"read with Avatar/0 codes, as its text has them"}},
        PieceCase{"PipeCodes", Piece(9),
                  test::SaveAnsi(Piece(9), Saving([](test::AnsiSaving& s) { s.codes = Codes::Pipe; })),
                  {"read with pipe colour codes (|00..|23), as its text has them"}},
        PieceCase{"UnicodeExportWithNulBlanks", Piece(10),
                  test::SaveAnsi(Piece(10), Saving([](test::AnsiSaving& s) {
                                   // NUL is a valid UTF-8 byte too: it must pass the conversion to
                                   // code page 437 and still be drawn as a blank.
                                   s.utf8 = true;
                                   s.nulBlanks = true;
                                 })),
                  {"read as UTF-8 and converted to code page 437"}}),
    [](const auto& tested) { return tested.param.name; });

// Art for today's terminals: every full row is followed by CR LF.
TEST(DeferredWrap, IsChosenWhenEveryFullRowHasALineBreak) {
  test::Drawing drawing = Piece(11);
  // The options are left at their defaults, so the importer must infer the wrap. With the
  // immediate wrap the cursor has already moved down after column 79, and the CR LF would move it
  // down a second time.
  Bytes file = test::SaveAnsi(drawing, Saving([](test::AnsiSaving& s) { s.breakFullRows = true; }));
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  ExpectCells(screen.value().cells, test::ScreenOf(drawing));
  // Stops before the index below if there is no note. rfind from position 0 can match at the start
  // alone, so it tests a prefix and leaves the rest of the wording open.
  ASSERT_EQ(screen.value().notes.size(), 1u);
  EXPECT_EQ(screen.value().notes[0].rfind("read with the deferred wrap of today's terminals: each of its ", 0), 0u)
      << screen.value().notes[0];

  // A wrap given in the options overrides the inferred one, so the same bytes must give another
  // picture.
  tools::EndScreenOptions immediate;
  immediate.wrap = tools::Wrap::Immediate;
  tools::Result<tools::ImportedScreen> asDos = tools::ImportEndScreen(file, ScreenFormat::Ans, immediate);
  ASSERT_TRUE(asDos.ok());
  EXPECT_NE(asDos.value().cells, screen.value().cells) << "by hand, the immediate wrap leaves a blank row";
  for (const std::string& note : asDos.value().notes) {
    EXPECT_EQ(note.find("deferred"), std::string::npos) << note;
  }
}

TEST(DeferredWrap, DosArtKeepsTheImmediateWrap) {
  // Full rows followed by the next row's characters, as DOS editors save.
  test::Drawing drawing = Piece(12);
  // The default saving puts no break after a full row: the next row's first character follows the
  // 80th cell directly. That is read with the immediate wrap and needs no note.
  Bytes file = test::SaveAnsi(drawing);
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok());
  ExpectCells(screen.value().cells, test::ScreenOf(drawing));
  EXPECT_EQ(screen.value().notes, std::vector<std::string>{});
}

// With wrap at nullopt the importer infers the rule from the text. Rows count from 0, so a 'v'
// directly under the full row has rowOfV 1.
struct WrapCase {
  std::string name;
  std::string text;
  std::optional<tools::Wrap> wrap;
  int rowOfV;  // where the 'v' after the full row lands
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class Wraps : public testing::TestWithParam<WrapCase> {};

TEST_P(Wraps, PutTheNextRowWhereItsRuleSays) {
  tools::EndScreenOptions options;
  options.wrap = GetParam().wrap;
  tools::Result<tools::ImportedScreen> screen =
      tools::ImportEndScreen(BytesOf(GetParam().text), ScreenFormat::Ans, options);
  ASSERT_TRUE(screen.ok());
  // Starting from a blank screen also catches a stray cell drawn by CR, LF or an escape sequence.
  Bytes expected = test::BlankEndScreen();
  for (int column = 0; column < 80; ++column) {
    test::PutCell(expected, 0, column, '-', 7);
  }
  test::PutCell(expected, GetParam().rowOfV, 0, 'v', 7);
  ExpectCells(screen.value().cells, expected);
}

// The parentheses matter: they select count and character. With braces the same arguments would be
// a list of two characters.
const std::string FullRow(80, '-');

// After 80 dashes the immediate wrap puts the cursor on row 1 at once, and CR LF takes it to row
// 2. The deferred wrap holds it on row 0, so CR LF leads to row 1. A colour sequence before the
// break must not hide the break from the inference. ESC[3;1H counts from 1, hence row 2; a wrap
// still pending there would push the 'v' further down.
INSTANTIATE_TEST_SUITE_P(
    Ans, Wraps,
    testing::Values(WrapCase{"ImmediateByHandLeavesABlankRow", FullRow + "\r\nv", tools::Wrap::Immediate, 2},
                    WrapCase{"DeferredByHandEndsOnce", FullRow + "\r\nv", tools::Wrap::Deferred, 1},
                    WrapCase{"ChosenDeferredThroughAnSgr", FullRow + "\x1b[0m\r\nv", std::nullopt, 1},
                    WrapCase{"DeferredWrapsOnTheNextCharacter", FullRow + "v", tools::Wrap::Deferred, 1},
                    WrapCase{"ACursorMoveCancelsTheWrap", FullRow + "\x1b[3;1Hv", tools::Wrap::Deferred, 2}),
    [](const auto& tested) { return tested.param.name; });

TEST(DeferredWrap, ArtWithAFullRowThatRunsOnStaysImmediate) {
  // Row 0 full and broken, row 5 full and running on into row 6: DOS art.
  std::string text = FullRow + "\r\nv\x1b[6;1H" + FullRow + "w";
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(BytesOf(text), ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok());
  Bytes expected = test::BlankEndScreen();
  for (int column = 0; column < 80; ++column) {
    test::PutCell(expected, 0, column, '-', 7);
    test::PutCell(expected, 5, column, '-', 7);
  }
  test::PutCell(expected, 2, 0, 'v', 7);
  test::PutCell(expected, 6, 0, 'w', 7);
  ExpectCells(screen.value().cells, expected);
  EXPECT_EQ(screen.value().notes, std::vector<std::string>{});
}

// Row and column count from 0. The attribute is the text-mode byte, foreground in the low four
// bits and background above: 17h is light grey on blue.
struct Cell {
  int row;
  int column;
  uint8_t character;
  uint8_t attribute;
};

// Cells lists what differs from a blank screen. The rest must be blank, so a code that leaks into
// the art as text fails its case.
struct CodeCase {
  std::string name;
  std::string text;
  std::vector<Cell> cells;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class Codes_ : public testing::TestWithParam<CodeCase> {};

TEST_P(Codes_, DrawTheCells) {
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(BytesOf(GetParam().text), ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  Bytes expected = test::BlankEndScreen();
  for (const Cell& cell : GetParam().cells) {
    test::PutCell(expected, cell.row, cell.column, cell.character, cell.attribute);
  }
  ExpectCells(screen.value().cells, expected);
}

// In the Avatar case ^V^H counts from 1, so 3 and 5 put 'd' at row 2, column 4. Up and left bring
// 'e' to row 1, column 4; two downs and a right bring 'f' to row 3, column 6; ^Y then draws the
// dash three times. Pipe codes up to 15 set the foreground and 16 to 23 the background: |15 and
// |20 give 4Fh, as 20 - 16 = 4. |24 is out of range and stays text, as does @X0, which lacks its
// second digit.
INSTANTIATE_TEST_SUITE_P(
    Ans, Codes_,
    testing::Values(
        CodeCase{"NulIsABlankInTheCurrentColours", std::string("\x1b[44ma\0b", 8),
                 {{0, 0, 'a', 0x17}, {0, 1, ' ', 0x17}, {0, 2, 'b', 0x17}}},
        CodeCase{"HyperlinkLeavesOnlyItsText", "\x1b]8;;http://x.example\x07link\x1b]8;;\x07!",
                 {{0, 0, 'l', 7}, {0, 1, 'i', 7}, {0, 2, 'n', 7}, {0, 3, 'k', 7}, {0, 4, '!', 7}}},
        CodeCase{"AStringCancelledByCan", "\x1b]0;title\x18x", {{0, 0, 'x', 7}}},
        CodeCase{"AStringThatNeverEndsSkipsItsIntroducerOnly", "\x1b]ab", {{0, 0, 'a', 7}, {0, 1, 'b', 7}}},
        CodeCase{"RepeatWrapsLikeCharacters", "\x1b[1;78H\x1b[31m=\x1b[3b",
                 {{0, 77, '=', 4}, {0, 78, '=', 4}, {0, 79, '=', 4}, {1, 0, '=', 4}}},
        CodeCase{"RepeatWithNothingBeforeDrawsNothing", "\x1b[5bx", {{0, 0, 'x', 7}}},
        CodeCase{"PcBoardAttributeAndClear", "old@CLS@@X1Fa@x8Cb@X0", {{0, 0, 'a', 0x1F}, {0, 1, 'b', 0x8C},
                                                                     {0, 2, '@', 0x8C}, {0, 3, 'X', 0x8C},
                                                                     {0, 4, '0', 0x8C}}},
        CodeCase{"AvatarCommands",
                 std::string("zz\x0c" "a\x16\x01\x1e" "b\x16\x02" "c\x16\x08\x03\x05" "d\x16\x03\x16\x05" "e"
                             "\x16\x04\x16\x04\x16\x06" "f\x19" "-\x03"),
                 {{0, 0, 'a', 0x03}, {0, 1, 'b', 0x1E}, {0, 2, 'c', 0x9E}, {2, 4, 'd', 0x9E}, {1, 4, 'e', 0x9E},
                  {3, 6, 'f', 0x9E}, {3, 7, '-', 0x9E}, {3, 8, '-', 0x9E}, {3, 9, '-', 0x9E}}},
        CodeCase{"AvatarEraseToTheRowsEnd", "abcd\x16\x01\x10\x16\x08\x01\x02\x16\x07",
                 [] {
                   // ^V^H with 1 and 2 moves to row 0, column 1, and ^V^G erases from there to
                   // column 79: 'b', 'c' and 'd' give way to blanks, and the 'a' before the cursor
                   // stays.
                   std::vector<Cell> cells = {{0, 0, 'a', 7}};
                   for (int column = 1; column < 80; ++column) cells.push_back({0, column, ' ', 0x1F});
                   return cells;
                 }()},
        CodeCase{"PipeCodes", "|12R|01|17b|15|20W|24",
                 {{0, 0, 'R', 0x0C}, {0, 1, 'b', 0x11}, {0, 2, 'W', 0x4F}, {0, 3, '|', 0x4F}, {0, 4, '2', 0x4F},
                  {0, 5, '4', 0x4F}}},
        CodeCase{"OnePipeCodeAloneIsText", "a|07", {{0, 0, 'a', 7}, {0, 1, '|', 7}, {0, 2, '0', 7}, {0, 3, '7', 7}}}),
    [](const auto& tested) { return tested.param.name; });

TEST(AvatarCodes, AreNotReadInAnsiArt) {
  // ^Y and ^L alone are the glyphs 19h and 0Ch of ANSI art.
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(BytesOf("\x19x\x0c"), ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok());
  // Read as Avatar, these three bytes would be one repeat: 'x' drawn 0Ch = 12 times. Three
  // separate cells show they were taken as characters.
  Bytes expected = test::BlankEndScreen();
  test::PutCell(expected, 0, 0, 0x19, 7);
  test::PutCell(expected, 0, 1, 'x', 7);
  test::PutCell(expected, 0, 2, 0x0C, 7);
  ExpectCells(screen.value().cells, expected);
}

TEST(BinaryData, NamedAnsIsStillRefused) {
  tools::Result<tools::ImportedScreen> screen =
      tools::ImportEndScreen(test::SaveBin(test::SampleArt(80, 25, true)), ScreenFormat::Ans);
  ASSERT_FALSE(screen.ok());
  EXPECT_NE(screen.problem().rule.find("binary data"), std::string::npos) << screen.problem().rule;
}

TEST(BinaryData, OfControlCodesIsRefusedBeforeAnyEndOfFileByte) {
  // Cells of light grey on black and blue: every other byte 07h or 01h.
  Bytes cells;
  // The characters run through A to Z, so the control codes are the attributes alone: 200 of 400
  // bytes, as the message says. No byte is 1Ah, so the refusal cannot depend on an end-of-file
  // mark.
  for (int cell = 0; cell < 200; ++cell) {
    cells.push_back(static_cast<uint8_t>('A' + cell % 26));
    cells.push_back(cell % 2 ? 0x07 : 0x01);
  }
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(cells, ScreenFormat::Ans);
  ASSERT_FALSE(screen.ok());
  EXPECT_EQ(screen.problem(),
            (Problem{"", "200 of its 400 bytes of text are control codes (01h..1Fh), which text art has one now "
                         "and then: this is cells or binary data, not ANSI or ASCII art; a .BIN end screen must "
                         "be named .bin"}));
}

// UTF-8 art with characters that code page 437 lacks.
const std::string Lacking = "\xe2\x94\x81\xe2\x94\x81\r\n\xe2\x80\x9cHi\xe2\x80\x9d \xe2\x98\x83\xe2\x80\x94";

TEST(Utf8Art, EveryLackingCharacterIsCountedAndTheFirstNamed) {
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(BytesOf(Lacking), ScreenFormat::Ans);
  ASSERT_FALSE(screen.ok());
  // Two characters of three bytes fill bytes 0 to 5 and CR LF bytes 6 and 7, so U+201C starts at
  // 8. "Hi" takes 11 and 12, which puts U+201D at 13 and, after a space, U+2603 at 17. Six are
  // counted but five named: the sixth, U+2014, is behind the dots.
  EXPECT_EQ(screen.problem(),
            (Problem{"row 0, column 0 (byte 0)",
                     "the file is UTF-8 and 6 of its characters have no code page 437 form: U+2501 at row 0, "
                     "column 0 (byte 0), U+2501 at row 0, column 1 (byte 3), U+201C at row 1, column 0 (byte 8), "
                     "U+201D at row 1, column 3 (byte 13), U+2603 at row 1, column 5 (byte 17), ...; replace "
                     "them (--replace takes the nearest forms), or save the art in code page 437"}));
}

TEST(Utf8Art, ReplaceTakesTheNearestForms) {
  tools::EndScreenOptions options;
  options.replace = true;
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(BytesOf(Lacking), ScreenFormat::Ans, options);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  Bytes expected = test::BlankEndScreen();
  const uint8_t row0[] = {0xCD, 0xCD};  // heavy lines as double lines
  // A replaced character still takes one cell, so the columns stay in line: the snowman becomes
  // '?' in column 5 and the long dash '-' in column 6.
  const uint8_t row1[] = {'"', 'H', 'i', '"', ' ', '?', '-'};
  for (int column = 0; column < 2; ++column) test::PutCell(expected, 0, column, row0[column], 7);
  for (int column = 0; column < 7; ++column) test::PutCell(expected, 1, column, row1[column], 7);
  ExpectCells(screen.value().cells, expected);
  // Replacements are listed by code point, not by appearance: U+2014 comes first although it is
  // last in the text. Their counts, with U+2501 twice, add up to the 6.
  EXPECT_EQ(screen.value().notes,
            (std::vector<std::string>{"read as UTF-8 and converted to code page 437",
                                      "replaced 6 characters that code page 437 lacks by the nearest forms: U+2014 "
                                      "by 2Dh, U+201C by 22h, U+201D by 22h, U+2501 by CDh x2, U+2603 by ? (no "
                                      "near form)"}));
}

// XBin in the standard font and colours, plain and in runs, with SAUCE or
// iCE colours (own_looks_test.cpp has those with their own font and palette).
struct XBinCase {
  // Holds how to save the drawing, not the bytes: the test encodes the file itself. saving.ice is
  // also the value expected of iceColours after the import.
  std::string name;
  test::Drawing drawing;
  test::XBinSaving saving;
  bool sauce;
  std::vector<std::string> notes;
};

void PrintTo(const XBinCase& c, std::ostream* out) { *out << c.name; }

class XBinPieces : public testing::TestWithParam<XBinCase> {};

TEST_P(XBinPieces, ReadCellForCell) {
  Bytes file = test::SaveXBin(GetParam().drawing, GetParam().saving);
  if (GetParam().sauce) {
    // Data type 6 marks an XBin file. It agrees with the format the file is imported under, so the
    // record must add no note, and its bytes must not be taken for cells.
    test::SauceFields sauce;
    sauce.dataType = 6;
    sauce.fileType = 0;
    file = test::WithSauce(file, sauce);
  }
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, ScreenFormat::XBin);
  ASSERT_TRUE(screen.ok()) << screen.problem().place << ": " << screen.problem().rule;
  ExpectCells(screen.value().cells, test::ScreenOf(GetParam().drawing));
  EXPECT_EQ(screen.value().notes, GetParam().notes);
  EXPECT_EQ(screen.value().iceColours, GetParam().saving.ice);
}

test::XBinSaving Compressed(bool ice = false) {
  test::XBinSaving saving;
  saving.compress = true;
  saving.ice = ice;
  return saving;
}

INSTANTIATE_TEST_SUITE_P(
    Team, XBinPieces,
    testing::Values(XBinCase{"Plain", Piece(20), {}, false, {}},
                    XBinCase{"InRuns", Piece(21), Compressed(), false, {}},
                    XBinCase{"InRunsWithSauce", Piece(22), Compressed(), true, {}},
                    XBinCase{"IceColours", test::SampleArt(80, 22, true, 23), Compressed(true), false,
                             {"iCE colours (XBin): attribute bit 7 gives a bright background, not blink"}}),
    [](const auto& tested) { return tested.param.name; });

TEST(XBin, EveryKindOfRun) {
  // The header gives width 8 and height 1, low byte first, font height 16 and flag 04h for
  // compressed cells. A run byte holds the kind in its top two bits and the count less one in the
  // low six: 01h, 41h, 81h and C1h are the four kinds, two cells each, which fill the 8 columns
  // exactly.
  Bytes file = {'X', 'B', 'I', 'N', 0x1A, 8, 0, 1, 0, 16, 0x04,
                0x01, 'a', 0x07, 'b', 0x17,   // two cells as they are
                0x41, 'c', 0x1F, 0x2E,        // one character, two attributes
                0x81, 0x4C, 'd', 'e',         // one attribute, two characters
                0xC1, 'f', 0x07};             // one cell twice
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, ScreenFormat::XBin);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  Bytes expected = test::BlankEndScreen();
  const uint8_t cells[8][2] = {{'a', 0x07}, {'b', 0x17}, {'c', 0x1F}, {'c', 0x2E},
                               {'d', 0x4C}, {'e', 0x4C}, {'f', 0x07}, {'f', 0x07}};
  for (int column = 0; column < 8; ++column) test::PutCell(expected, 0, column, cells[column][0], cells[column][1]);
  ExpectCells(screen.value().cells, expected);
}

TEST(XBin, ByItsFirstBytesWhateverItsName) {
  Bytes file = test::SaveXBin(Piece(25), Compressed());
  // Ans is what the name would give. The XBIN signature wins over it, and a note reports the
  // disagreement.
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  ExpectCells(screen.value().cells, test::ScreenOf(Piece(25)));
  EXPECT_EQ(screen.value().notes, std::vector<std::string>{"read as XBin, as its first bytes say, not as its name says"});
}

TEST(XBin, CutShortIsRefused) {
  struct Case {
    Bytes file;
    Problem problem;
  };
  Bytes whole = test::SaveXBin(Piece(26), Compressed());
  // The three bytes come off the end of the compressed cells, so the header stays whole and the
  // last row cannot be completed. The place in the problem is the offset where the file ends, the
  // whole size less 3.
  for (const Case& c :
       {Case{Bytes(whole.begin(), whole.end() - 3),
             {"byte " + std::to_string(whole.size() - 3),
              "the XBin ends within its cells: the file is cut short; save it again from the art editor"}}}) {
    tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(c.file, ScreenFormat::XBin);
    ASSERT_FALSE(screen.ok());
    EXPECT_EQ(screen.problem(), c.problem);
  }
}

}  // namespace
