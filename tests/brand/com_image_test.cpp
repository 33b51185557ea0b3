// BBSAD.COM from a program image: the layout record read, the blocks placed
// at its offsets, the room's budget kept; images that are not ours refused.
#include <gtest/gtest.h>

#include "tests/brand/sample_board.h"
#include "tools/board/com_image.h"
#include "tools/common/figures.h"

namespace {

using tools::Board;
using tools::Bytes;

// Builds small program images in memory and checks what ReadComImage and PlaceBoardInComImage make
// of them. A Record holds the layout fields, Image() writes them behind 40 filler bytes, and a
// test changes one field to move a limit or break the layout. An image that reads well goes on to
// PlaceBoardInComImage, whose output is compared with the sample board's own bytes. The default
// fields agree with one another, so changing one here shifts the numbers the tests expect.
struct Record {
  // A .COM is loaded at 100h, so file offset 40 is address 128h, just where the record begins;
  // content placed in the region takes the record's place.
  uint16_t regionAddress = 0x100 + 40;
  uint16_t room = 40000;
  // Offsets count from the region, not from the file: the end screen fills 0 to 3999, 840 bytes of
  // text pages follow to 4839, then two single bytes, the size word at 4842 and the block at 4844.
  uint16_t endScreen = 0, textPages = 4000, iceColours = 4840, pictureBlockSize = 4842,
           pictureBlock = 4844;
  uint16_t bssBytes = 22000, stackReserve = 2048;
};

// 40 bytes of program, then the layout record as dos/program_image.ld writes it.
Bytes Image(const Record& record, uint16_t version = 1) {
  Bytes image(40, 0x90);
  for (char letter : std::string("BBSADCON")) image.push_back(static_cast<uint8_t>(letter));
  // The order of the words is the format. With the eight letters before them, these ten words make
  // a record of 28 bytes.
  for (uint16_t word : {version, record.regionAddress, record.room, record.endScreen,
                        record.textPages, record.iceColours, record.pictureBlockSize,
                        record.pictureBlock, record.bssBytes, record.stackReserve}) {
    // Low byte first: 4844 is 12ECh and goes out as ECh, 12h.
    image.push_back(static_cast<uint8_t>(word));
    image.push_back(static_cast<uint8_t>(word >> 8));
  }
  return image;
}

// Has no range check, so assert the size of the bytes before slicing them.
Bytes Slice(const Bytes& bytes, size_t from, size_t count) {
  return Bytes(bytes.begin() + static_cast<ptrdiff_t>(from),
               bytes.begin() + static_cast<ptrdiff_t>(from + count));
}

TEST(ComImage, BlocksLandAtTheRecordsOffsets) {
  tools::Result<tools::ComImage> image = tools::ReadComImage(Image({}));
  ASSERT_TRUE(image.ok()) << image.problem().rule;
  EXPECT_EQ(image.value().layout.PictureRoom(), 40000u - 4844u);
  Board board = brand_test::SampleBoard(true);
  tools::Result<Bytes> com = tools::PlaceBoardInComImage(image.value(), board);
  ASSERT_TRUE(com.ok()) << com.problem().rule;
  const Bytes& file = com.value();
  // The 28 record bytes are not in the sum, since the content overwrites them. A wrong size must
  // stop the test here, or the reads below could run past the end.
  ASSERT_EQ(file.size(), 40 + 4844 + board.pictureBlock.size());
  EXPECT_EQ(Slice(file, 0, 40), Bytes(40, 0x90)) << "the program, without its record";
  EXPECT_EQ(Slice(file, 40, 4000), board.endScreen);
  EXPECT_EQ(Slice(file, 40 + 4000, 840), board.textPages);
  EXPECT_EQ(file[40 + 4840], 1) << "iCE colours";
  EXPECT_EQ(file[40 + 4841], 0) << "the padding before the word";
  EXPECT_EQ(file[40 + 4842] | file[40 + 4843] << 8, static_cast<int>(board.pictureBlock.size()));
  EXPECT_EQ(Slice(file, 40 + 4844, board.pictureBlock.size()), board.pictureBlock);
}

// The end screen's own palette and font right after the picture block, and
// the byte after the iCE setting saying which there are.
TEST(ComImage, AnEndScreensOwnPaletteAndFontFollowThePictureBlock) {
  tools::ComImage image = tools::ReadComImage(Image({})).value();
  struct Case {
    bool palette, font;
    // Bit 0 stands for the palette and bit 1 for the font, so both together give 3.
    uint8_t loads;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 3}}) {
    Board board = brand_test::SampleBoardWithLooks(c.palette, c.font);
    tools::Result<Bytes> com = tools::PlaceBoardInComImage(image, board);
    ASSERT_TRUE(com.ok()) << com.problem().rule;
    const Bytes& file = com.value();
    size_t blockEnd = 40 + 4844 + board.pictureBlock.size();
    ASSERT_EQ(file.size(), blockEnd + board.endScreenPalette.size() + board.endScreenFont.size());
    EXPECT_EQ(file[40 + 4841], c.loads);
    EXPECT_EQ(Slice(file, blockEnd, board.endScreenPalette.size()), board.endScreenPalette);
    EXPECT_EQ(Slice(file, blockEnd + board.endScreenPalette.size(), board.endScreenFont.size()), board.endScreenFont);
  }
  Board both = brand_test::SampleBoardWithLooks(true, true);
  Record tight;
  // Palette and font add 144 bytes to the 4,000 of the end screen, or 4,144 with it; here 4143 is
  // one short of what must follow offset 4844.
  tight.room = static_cast<uint16_t>(4844 + both.pictureBlock.size() + 4143);
  tools::Result<Bytes> com = tools::PlaceBoardInComImage(tools::ReadComImage(Image(tight)).value(), both);
  ASSERT_FALSE(com.ok());
  EXPECT_NE(com.problem().rule.find("end screen 4,000 with its own palette and font 4,144"), std::string::npos)
      << com.problem().rule;
  EXPECT_NE(com.problem().rule.find("1 bytes over; the picture block may have " +
                                    tools::Grouped(both.pictureBlock.size() - 1) + " bytes at most"),
            std::string::npos)
      << com.problem().rule;
}

TEST(ComImage, ContentMustFitTheRoom) {
  Board board = brand_test::SampleBoard();
  size_t content = 4844 + board.pictureBlock.size();
  Record exact;
  // The room is a 16-bit field, so the sample's content must stay below 65,536 bytes or the cast
  // would wrap.
  exact.room = static_cast<uint16_t>(content);
  EXPECT_TRUE(tools::PlaceBoardInComImage(tools::ReadComImage(Image(exact)).value(), board).ok());

  Record tight = exact;
  tight.room = static_cast<uint16_t>(content - 1);
  tools::Result<Bytes> com = tools::PlaceBoardInComImage(tools::ReadComImage(Image(tight)).value(), board);
  ASSERT_FALSE(com.ok());
  auto grouped = [](size_t n) { return tools::Grouped(n); };
  // Settings 4 are the bytes from 4840 to 4843, which makes 4,000 + 840 + 4 = 4,844 before the
  // block. The room is quoted from the record, which this test sets by hand, so it need not equal
  // what the listed parts leave of the segment.
  EXPECT_EQ(com.problem().rule,
            "BBSAD.COM has no room for this content: " + grouped(content) + " bytes (picture block " +
                grouped(board.pictureBlock.size()) + ", end screen 4,000, text pages 840, settings 4) in " +
                grouped(content - 1) + " of room (the 65,536-byte segment less PSP 256, code and data 40, bss " +
                "22,000, stack 2,048): 1 bytes over; the picture block may have " +
                grouped(board.pictureBlock.size() - 1) + " bytes at most");
}

TEST(Figures, GroupsOfThreeDigits) {
  EXPECT_EQ(tools::Grouped(0), "0");
  EXPECT_EQ(tools::Grouped(999), "999");
  EXPECT_EQ(tools::Grouped(1000), "1,000");
  EXPECT_EQ(tools::Grouped(65536), "65,536");
  EXPECT_EQ(tools::Grouped(4294967280u), "4,294,967,280");
}

// The build's own image: read as bbsad-brand reads it, with room for the
// DOS budget that the tests and benchmarks fit logos to.
TEST(ComImage, TheBuildsImageHasRoomForTheTestsBudget) {
  // Made a std::string so that characters are compared, not the addresses of two literals.
  if (std::string(BBSAD_COM_IMAGE_BUILT) == "") GTEST_SKIP() << "no DOS build here";
  tools::Result<size_t> room = tools::PictureRoomOfComImageFile(BBSAD_COM_IMAGE_BUILT);
  ASSERT_TRUE(room.ok()) << room.problem().rule;
  // A lower bound only, so the program may shrink without breaking this test.
  EXPECT_GE(room.value(), size_t{BBSAD_DOS_PICTURE_ROOM});
}

struct BadImage {
  std::string name;
  Bytes image;
  // The middle of the message; the test adds the fixed words around it.
  std::string what;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadImage; without it a failure would dump the image's bytes.
void PrintTo(const BadImage& c, std::ostream* out) { *out << c.name; }

class ComImageRefusals : public testing::TestWithParam<BadImage> {};

TEST_P(ComImageRefusals, SayWhatIsWrong) {
  tools::Result<tools::ComImage> image = tools::ReadComImage(GetParam().image);
  ASSERT_FALSE(image.ok());
  EXPECT_EQ(image.problem().rule,
            "is not a usable program image: " + GetParam().what + " (rebuild it, or reinstall bbsad)");
}

// Starts from a valid Record, so that the changed field is the one reason for the refusal. A
// lambda passed here cannot capture, as it must convert to a plain function pointer.
Record With(void (*change)(Record&)) {
  Record record;
  change(record);
  return record;
}

// Each case misses by little: 27 bytes is one under the record's 28, region 129h is one past the
// record, and text pages at 3999 cut into the end screen's last byte. A room of 65,500 with 256 +
// 40 bytes before it ends at 65,796, past the segment's 65,536. The names become test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Images, ComImageRefusals,
    testing::Values(
        BadImage{"Short", Bytes(27, 0), "too short for its layout record"},
        BadImage{"AComWithContent", Bytes(30000, 0xCD), "it does not end in a content layout record"},
        BadImage{"Version2", Image({}, 2), "its layout record is version 2, this bbsad-brand reads version 1"},
        BadImage{"RegionElsewhere", Image(With([](Record& r) { r.regionAddress = 0x100 + 41; })),
                 "its layout record does not match the file"},
        BadImage{"TablesOverlap", Image(With([](Record& r) { r.textPages = 3999; })),
                 "its layout record does not match the file"},
        BadImage{"RoomPastTheSegment", Image(With([](Record& r) { r.room = 65500; })),
                 "its layout record does not match the file"}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
