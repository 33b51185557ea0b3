// The end-screen import around the art itself: .BIN cells, the SAUCE record
// (where the data ends, what it is, how wide, iCE colours), the part of the
// art that is shown, and each refusal's place and rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/tools/art/art_editor.h"
#include "tests/tools/default_imports.h"
#include "tests/tools/sample_content.h"
#include "tools/art/end_screen.h"
#include "tools/art/sauce.h"

namespace {

using tools::Bytes;
using tools::Problem;
using tools::ScreenFormat;

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

// Gives a changed copy of the sample screen. The change gets the whole vector, so it may alter the
// size too, as the case that pops the last byte does.
Bytes SampleWith(const std::function<void(Bytes&)>& change) {
  Bytes screen = test::SampleEndScreen();
  change(screen);
  return screen;
}

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A bare SAUCE record of the given type, no comments, FileSize 0.
Bytes SauceRecord(uint8_t dataType, uint8_t fileType, uint8_t comments = 0) {
  test::SauceFields fields;
  fields.dataType = dataType;
  fields.fileType = fileType;
  fields.fileSizeSet = false;
  // With no data this yields the 1Ah and the 128 bytes of the record. The 1Ah has to go first, so
  // that index 104 below is the record's own offset of its comment count. That count is set
  // without adding a comment block, so a value above 0 gives a record that claims lines the file
  // does not have.
  Bytes record = test::WithSauce({}, fields);
  record.erase(record.begin());  // the 1Ah
  record[104] = comments;
  return record;
}

// ASSERT macros cannot be used in a function that returns a value. A refusal is therefore recorded
// with ADD_FAILURE and an empty screen returned: the calling test goes on, and its own comparisons
// may fail as well.
tools::ImportedScreen ImportOrFail(const Bytes& file, std::optional<ScreenFormat> named,
                                   const tools::EndScreenOptions& options = {}) {
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(file, named, options);
  if (!screen.ok()) {
    ADD_FAILURE() << screen.problem().place << ": " << screen.problem().rule;
    return {};
  }
  return screen.value();
}

// Looks for part of a note, so a test can check the fact it is about without fixing the full
// wording or the number of notes.
bool HasNoteWith(const tools::ImportedScreen& screen, const std::string& text) {
  for (const std::string& note : screen.notes) {
    if (note.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(BinScreen, AnEightyByTwentyFiveScreenComesOutUnchanged) {
  tools::ImportedScreen screen = ImportOrFail(test::SampleEndScreen(), ScreenFormat::Bin);
  EXPECT_EQ(screen.cells, test::SampleEndScreen());
  EXPECT_FALSE(screen.iceColours);
  EXPECT_EQ(screen.notes, std::vector<std::string>{}) << "nothing was changed";
  // The build helper gets the same bytes and must come to the same cells as the direct import.
  tools::Result<Bytes> cells = test::BuildEndScreen(test::SampleEndScreen(), ScreenFormat::Bin);
  ASSERT_TRUE(cells.ok());
  EXPECT_EQ(cells.value(), test::SampleEndScreen());
}

TEST(BinScreen, BlinkingCellsAreKept) {
  Bytes blinking = SampleWith([](Bytes& s) { test::PutCell(s, 3, 10, 'A', 0x8F); });
  tools::ImportedScreen screen = ImportOrFail(blinking, ScreenFormat::Bin);
  EXPECT_EQ(screen.cells, blinking);
  EXPECT_FALSE(screen.iceColours) << "without iCE colours bit 7 blinks";
}

TEST(BinScreen, ArtInRowsTwentyTwoToTwentyFourIsClearedWithANote) {
  Bytes art = SampleWith([](Bytes& s) {
    // A character in the first cell of row 22 and a space on a coloured background in the last
    // cell of row 24 mark both ends of the area. The comparison with the plain sample holds
    // because the sample's own rows there are already blank in the form the import writes.
    test::PutCell(s, 22, 0, 'x', 0x0F);
    test::PutCell(s, 24, 79, ' ', 0x47);
  });
  tools::ImportedScreen screen = ImportOrFail(art, ScreenFormat::Bin);
  EXPECT_EQ(screen.cells, test::SampleEndScreen());
  EXPECT_TRUE(HasNoteWith(screen, "rows 22..24 are kept blank for the DOS prompt"));
  // Blanks of another attribute there are not art: cleared without a note.
  Bytes greySpaces = SampleWith([](Bytes& s) { test::PutCell(s, 23, 5, ' ', 0x07); });
  tools::ImportedScreen quiet = ImportOrFail(greySpaces, ScreenFormat::Bin);
  EXPECT_EQ(quiet.cells, test::SampleEndScreen());
  EXPECT_EQ(quiet.notes, std::vector<std::string>{});
}

TEST(BinScreen, ATallBinShowsItsTopRowsOrTheRowsAsked) {
  // Without a SAUCE record a row is 80 cells of two bytes, so these 8000 bytes are 50 rows. The
  // screen shows 22 of them: from row 28 that is 28 to 49, which ends exactly at the art's last
  // row.
  test::Drawing art = test::SampleArt(80, 50, true);
  tools::ImportedScreen top = ImportOrFail(test::SaveBin(art), ScreenFormat::Bin);
  EXPECT_EQ(top.cells, test::ScreenOf(art));
  EXPECT_TRUE(HasNoteWith(top, "the art has 50 rows: the screen shows rows 0..21"));
  tools::EndScreenOptions from28;
  from28.firstRow = 28;
  tools::ImportedScreen bottom = ImportOrFail(test::SaveBin(art), ScreenFormat::Bin, from28);
  EXPECT_EQ(bottom.cells, test::ScreenOf(art, 28));
  EXPECT_TRUE(HasNoteWith(bottom, "the screen shows rows 28..49"));
}

TEST(BinScreen, SauceBinaryTextGivesTheWidthAndItsColumnsAreChosen) {
  test::Drawing art = test::SampleArt(160, 25, false);
  test::SauceFields sauce;
  sauce.dataType = 5;  // BinaryText
  // BinaryText keeps half the width in its file type. The record matters here: 25 rows of 320
  // bytes are 8000 bytes, which are also 50 whole rows of 80 cells. The tInfo fields are zero, so
  // the width cannot come from them.
  sauce.fileType = 80;  // 160 columns
  sauce.tInfo1 = 0;
  sauce.tInfo2 = 0;
  Bytes file = test::WithSauce(test::SaveBin(art), sauce);
  tools::ImportedScreen left = ImportOrFail(file, ScreenFormat::Bin);
  EXPECT_EQ(left.cells, test::ScreenOf(art));
  EXPECT_TRUE(HasNoteWith(left, "the art is 160 columns wide: the screen shows columns 0..79"));
  tools::EndScreenOptions right;
  right.firstColumn = 80;
  EXPECT_EQ(ImportOrFail(file, ScreenFormat::Bin, right).cells, test::ScreenOf(art, 0, 80));
  // Columns 100 to 159 give 60 columns of art, and the other 20 of the screen must be blank. A
  // first column is refused when it lies past the art, not when the window does.
  right.firstColumn = 100;  // past the art's right edge: blanks
  EXPECT_EQ(ImportOrFail(file, ScreenFormat::Bin, right).cells, test::ScreenOf(art, 0, 100));
}

TEST(Sauce, TheRecordAndItsCommentBlockAreNotData) {
  const Bytes screen = test::SampleEndScreen();
  test::SauceFields twoComments;
  twoComments.dataType = 5;
  twoComments.fileType = 40;
  twoComments.comments = {"drawn by the team", "for the end screen"};
  test::SauceFields noFileSize = twoComments;
  noFileSize.fileSizeSet = false;
  Bytes withoutEof = test::WithSauce(screen, twoComments);
  // The 1Ah follows the cells directly, so it is the byte at index screen.size().
  withoutEof.erase(withoutEof.begin() + static_cast<std::ptrdiff_t>(screen.size()));
  // The end of the cells must be found with a FileSize, without one, and with no 1Ah before the
  // comment block. A single byte too many would make 4001, which is not whole rows, and the import
  // would refuse the file.
  for (const Bytes& file : {test::WithSauce(screen, twoComments), test::WithSauce(screen, noFileSize), withoutEof}) {
    EXPECT_EQ(ImportOrFail(file, ScreenFormat::Bin).cells, screen) << file.size() << " bytes";
  }
}

TEST(Sauce, FieldsAreReadAtTheirOffsets) {
  test::SauceFields fields;
  fields.dataType = 1;
  fields.fileType = 2;
  // The two bytes within tInfo1 and within tInfo2 differ, so a swapped byte order shows as well as
  // a wrong offset.
  fields.tInfo1 = 0x0140;
  fields.tInfo2 = 0x0203;
  fields.tFlags = 0x11;
  fields.comments = {"one"};
  Bytes file = test::WithSauce(BytesOf("art"), fields);
  tools::Result<tools::SaucedFile> sauced = tools::ReadSauce(file);
  ASSERT_TRUE(sauced.ok()) << sauced.problem().rule;
  ASSERT_TRUE(sauced.value().sauce);
  const tools::Sauce& sauce = *sauced.value().sauce;
  EXPECT_EQ(sauce.fileSize, 3u);
  EXPECT_EQ(sauce.dataType, 1);
  EXPECT_EQ(sauce.fileType, 2);
  EXPECT_EQ(sauce.tInfo1, 0x0140);
  EXPECT_EQ(sauce.tInfo2, 0x0203);
  EXPECT_EQ(sauce.tFlags, 0x11);
  EXPECT_EQ(sauce.comments, 1);
  EXPECT_EQ(sauced.value().dataEnd, 3u);
  EXPECT_EQ(sauced.value().sauceAt, 4u) << "the comment block starts after 'art' and 1Ah";
}

TEST(Sauce, FileSizeBoundsTheDataWhenItIsPlausible) {
  // 4000 bytes of cells and 14 of padding, 4014 in all.
  Bytes data = Join({test::SampleEndScreen(), BytesOf("editor padding")});
  test::SauceFields fields;
  fields.dataType = 5;
  fields.fileType = 40;
  Bytes file = test::WithSauce(data, fields);
  // FileSize says 4000: the padding after it is not data.
  for (int i = 0; i < 4; ++i) {
    // FileSize stands at offset 90 of the 128-byte record, low byte first: 4000 is 0FA0h, so A0h,
    // 0Fh, 00h, 00h are written.
    file[file.size() - 128 + 90 + static_cast<size_t>(i)] = static_cast<uint8_t>(4000 >> (8 * i));
  }
  EXPECT_EQ(ImportOrFail(file, ScreenFormat::Bin).cells, test::SampleEndScreen());
  // A FileSize beyond the data is not plausible: the data ends at the record.
  for (int i = 0; i < 4; ++i) {
    file[file.size() - 128 + 90 + static_cast<size_t>(i)] = static_cast<uint8_t>(900000 >> (8 * i));
  }
  // Asks ReadSauce directly: the data now ends at 4014, 14 bytes past whole rows, which a .BIN
  // import would refuse.
  tools::Result<tools::SaucedFile> sauced = tools::ReadSauce(file);
  ASSERT_TRUE(sauced.ok());
  EXPECT_EQ(sauced.value().dataEnd, data.size());
}

TEST(Sauce, IceColoursComeFromTheFlagOrAreAskedFor) {
  test::SauceFields ice;
  ice.dataType = 5;
  ice.fileType = 40;
  ice.tFlags = 0x01;
  // Attribute CEh has bit 7 set, so how this cell looks depends on the flag. The import leaves its
  // bytes as they are and reports the meaning of the bit through iceColours.
  Bytes bright = SampleWith([](Bytes& s) { test::PutCell(s, 0, 0, 0xDB, 0xCE); });
  tools::ImportedScreen flagged = ImportOrFail(test::WithSauce(bright, ice), ScreenFormat::Bin);
  EXPECT_TRUE(flagged.iceColours);
  EXPECT_EQ(flagged.cells, bright);
  EXPECT_TRUE(HasNoteWith(flagged, "iCE colours (SAUCE)"));
  ice.tFlags = 0x10;  // letter spacing and aspect bits: not iCE
  EXPECT_FALSE(ImportOrFail(test::WithSauce(bright, ice), ScreenFormat::Bin).iceColours);
  tools::EndScreenOptions asked;
  asked.iceColours = true;
  EXPECT_TRUE(ImportOrFail(bright, ScreenFormat::Bin, asked).iceColours);
}

TEST(Sauce, ItsDataTypeOverridesTheName) {
  test::Drawing art = test::SampleArt(80, 22, false);
  test::SauceFields binary;
  binary.dataType = 5;
  binary.fileType = 40;
  // The name says ANSI, the record BinaryText of 40 x 2 = 80 columns. The record wins, and a note
  // tells that it did.
  tools::ImportedScreen screen = ImportOrFail(test::WithSauce(test::SaveBin(art), binary), ScreenFormat::Ans);
  EXPECT_EQ(screen.cells, test::ScreenOf(art));
  EXPECT_TRUE(HasNoteWith(screen, "read as BinaryText, as its SAUCE record says"));
  test::SauceFields ansi;  // Character, ANSi
  // With nullopt for the name, the record alone has to decide the format.
  EXPECT_EQ(ImportOrFail(test::WithSauce(test::SaveAnsi(art), ansi), std::nullopt).cells, test::ScreenOf(art))
      << "a name that says nothing";
}

TEST(ScreenFormat, FollowsTheExtension) {
  // Letter case does not matter, .asc counts as ANSI art, and a path that is just "bin" has no
  // extension and so gives nullopt.
  EXPECT_EQ(tools::ScreenFormatOfPath("art/END.BIN"), ScreenFormat::Bin);
  EXPECT_EQ(tools::ScreenFormatOfPath("endscreen.bin"), ScreenFormat::Bin);
  EXPECT_EQ(tools::ScreenFormatOfPath("a.Ans"), ScreenFormat::Ans);
  EXPECT_EQ(tools::ScreenFormatOfPath("plain.ASC"), ScreenFormat::Ans);
  EXPECT_EQ(tools::ScreenFormatOfPath("a.txt"), std::nullopt);
  EXPECT_EQ(tools::ScreenFormatOfPath("bin"), std::nullopt);
}

// The file is a function, so its bytes are made when the test runs and the table does not hold the
// case of more than 4 MiB. The problem is compared whole, so a changed word in a message fails its
// case.
struct RefusalCase {
  std::string name;
  std::function<Bytes()> file;
  std::optional<ScreenFormat> named;
  tools::EndScreenOptions options;
  Problem problem;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameThePlaceTheRuleAndWhatToDo) {
  tools::Result<tools::ImportedScreen> screen =
      tools::ImportEndScreen(GetParam().file(), GetParam().named, GetParam().options);
  ASSERT_FALSE(screen.ok());
  EXPECT_EQ(screen.problem(), GetParam().problem);
}

tools::EndScreenOptions Rows(int64_t first) {
  tools::EndScreenOptions options;
  options.firstRow = first;
  return options;
}

tools::EndScreenOptions Columns(int64_t first) {
  tools::EndScreenOptions options;
  options.firstColumn = first;
  return options;
}

// The end of the message on incomplete rows. It continues a bracket that the case opens with the
// bytes of one row, 160 or 240.
const std::string WholeRows = " bytes: character and attribute each); save the art again as .BIN "
                              "(with a SAUCE record if it is not 80 columns wide)";
const std::string SauceAgain = "; save the file again from the art editor, or remove the record";
const std::string TextArtOnly = "; an end screen is made from ASCII, ANSi or BinaryText art: save it as .ANS or .BIN";

// 81 columns by 25 rows are 4050 bytes, 50 more than whole rows of 160. File type 60 means 120
// columns, 240 bytes a row, and 4000 leaves 160 over. Zero bytes divide evenly but are refused all
// the same. A place, where given, is the offset of the record: 4 after "!|1K", 6 after "GIF89a",
// 4000 after the cells. Rows and columns count from 0, so 30 and 80 are the first values past the
// art.
INSTANTIATE_TEST_SUITE_P(
    EndScreen, Refusals,
    testing::Values(
        RefusalCase{"Empty", [] { return Bytes{}; }, ScreenFormat::Ans, {},
                    {"", "is empty: there is no art in it; give an .ANS or .BIN end screen"}},
        RefusalCase{"LargerThanAnyArt", [] { return Bytes(tools::LargestArtFile + 1, 'x'); }, ScreenFormat::Ans, {},
                    {"", "is 4194305 bytes, more than the 4194304 an end-screen file may have; "
                         "this is not a piece of text art"}},
        RefusalCase{"BinOneByteShort", [] { return SampleWith([](Bytes& s) { s.pop_back(); }); }, ScreenFormat::Bin,
                    {}, {"", "holds 3999 bytes of cells, not whole rows of 80 cells (160" + WholeRows}},
        RefusalCase{"BinOfAnotherWidthWithoutSauce",
                    [] { return test::SaveBin(test::SampleArt(81, 25, false)); }, ScreenFormat::Bin, {},
                    {"", "holds 4050 bytes of cells, not whole rows of 80 cells (160" + WholeRows}},
        RefusalCase{"BinaryTextOfTheWrongWidth",
                    [] { return Join({test::SampleEndScreen(), SauceRecord(5, 60)}); }, ScreenFormat::Bin, {},
                    {"", "holds 4000 bytes of cells, not whole rows of 120 cells (240" + WholeRows}},
        RefusalCase{"NothingBeforeTheSauce", [] { return SauceRecord(5, 40); }, ScreenFormat::Bin, {},
                    {"", "holds 0 bytes of cells, not whole rows of 80 cells (160" + WholeRows}},
        RefusalCase{"SauceCountsMissingComments",
                    [] { return Join({test::SampleEndScreen(), SauceRecord(5, 40, 3)}); }, ScreenFormat::Bin, {},
                    {"byte 4000", "the SAUCE record counts 3 comment lines but no COMNT block of that size "
                                  "precedes it" + SauceAgain}},
        RefusalCase{"XBin", [] { return Join({test::SampleEndScreen(), SauceRecord(6, 0)}); }, ScreenFormat::Bin,
                    {}, {"", "does not begin with XBIN and 1Ah, as an XBin file does; save it again from the art "
                             "editor"}},
        RefusalCase{"RipScript", [] { return Join({BytesOf("!|1K"), SauceRecord(1, 3)}); }, ScreenFormat::Ans, {},
                    {"byte 4", "the SAUCE record says this is RIPscript text" + TextArtOnly}},
        RefusalCase{"Bitmap", [] { return Join({BytesOf("GIF89a"), SauceRecord(2, 0)}); }, ScreenFormat::Ans, {},
                    {"byte 6", "the SAUCE record says this is a bitmap picture" + TextArtOnly}},
        RefusalCase{"NeitherNameNorSauce", [] { return test::SampleEndScreen(); }, std::nullopt, {},
                    {"", "is neither a .bin nor an .ans file and has no SAUCE record that says what it is; "
                         "name it .ans (ANSI or ASCII art) or .bin (cells)"}},
        RefusalCase{"RowsPastTheArt", [] { return test::SaveBin(test::SampleArt(80, 30, false)); },
                    ScreenFormat::Bin, Rows(30), {"", "--rows 30 is past the art's last row 29 (rows count from 0)"}},
        RefusalCase{"ColumnsPastTheArt", [] { return test::SampleEndScreen(); }, ScreenFormat::Bin, Columns(80),
                    {"", "--columns 80 is past the art's last column 79 (columns count from 0)"}}),
    [](const auto& tested) { return tested.param.name; });

TEST(EndScreen, ASauceRecordCutShortIsIgnoredAndTheArtRead) {
  Bytes record = SauceRecord(1, 1);
  // "art" and the 1Ah are 4 bytes, so the record starts at byte 4, and 60 of its 128 bytes are
  // kept. The 1Ah ends the art: what is left of the record must not be drawn, and three cells are
  // the whole picture.
  tools::Result<tools::ImportedScreen> screen = tools::ImportEndScreen(
      Join({BytesOf("art\x1a"), Bytes(record.begin(), record.begin() + 60)}), ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  Bytes expected = test::BlankEndScreen();
  test::PutCell(expected, 0, 0, 'a', 7);
  test::PutCell(expected, 0, 1, 'r', 7);
  test::PutCell(expected, 0, 2, 't', 7);
  EXPECT_EQ(screen.value().cells, expected);
  EXPECT_EQ(screen.value().notes, std::vector<std::string>{"the SAUCE record at byte 4 is cut short (60 of its 128 "
                                                           "bytes): it is ignored and the art read without it"});
}

}  // namespace
