// The board file: its layout as docs/board-file.md gives it, a round trip,
// and the strict reader's refusals.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <functional>

#include "tests/brand/sample_board.h"
#include "tools/board/board_file.h"
#include "tools/common/figures.h"

namespace {

using tools::Board;
using tools::Bytes;

// Checks the board file's encoder and decoder against a layout worked out here by hand: a 28-byte
// header, the picture block, 840 bytes of text pages, 4,000 bytes of end screen, then an optional
// palette and font. Header fields are read and the checksum recomputed by local helpers, so the
// tool is not merely compared with itself. The refusal cases each damage a copy of one sample file
// and name the problem expected. A damage meant to show something other than a wrong checksum in a
// file of full length is followed by Reseal or made through BoardWith, which encodes the file
// anew.
uint32_t LongAt(const Bytes& file, size_t at) {
  // The lowest byte comes first. The top byte is converted to unsigned before its shift, because
  // 80h or more shifted by 24 does not fit a signed int.
  return static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16) |
         static_cast<uint32_t>(file[at + 3]) << 24;
}

// Overwrites four bytes in place, lowest first, so 839 (347h) becomes 47h 03h 00h 00h. The file
// must already reach past at + 3.
void PutLong(Bytes& file, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The checksum as another tool would compute it from the document.
uint32_t DocumentedChecksum(const Bytes& file) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // The sum runs over bytes 0..23 and goes on from byte 28, as if the two were adjacent; the
  // checksum's own field at 24..27 is left out. The file must hold at least the 28-byte header, or
  // the size below would wrap around.
  crc = crc32(crc, file.data(), 24);
  return static_cast<uint32_t>(crc32(crc, file.data() + 28, static_cast<uInt>(file.size() - 28)));
}

// Writing the field does not change the sum, since the field is not covered by it. Call this after
// the last change to the file.
void Reseal(Bytes& file) {
  PutLong(file, 24, DocumentedChecksum(file));
}

TEST(BoardFile, HeaderThenTheThreeBlocks) {
  Board board = brand_test::SampleBoard(true);
  Bytes file = tools::EncodeBoardFile(board);
  // An ASSERT, because the offsets used below rely on this size.
  ASSERT_EQ(file.size(), 28 + board.pictureBlock.size() + 840 + 4000);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), Bytes({'B', 'B', 'S', 'A', 'D', '\r', '\n', 0x1A}));
  // The shift binds tighter than the bitwise or, so this reads a 16-bit number with its low byte
  // first.
  EXPECT_EQ(file[8] | file[9] << 8, 1) << "version";
  EXPECT_EQ(file[10] | file[11] << 8, 1) << "flags: iCE colours";
  EXPECT_EQ(LongAt(file, 12), board.pictureBlock.size());
  EXPECT_EQ(LongAt(file, 16), 840u);
  EXPECT_EQ(LongAt(file, 20), 4000u);
  EXPECT_EQ(LongAt(file, 24), DocumentedChecksum(file));
  // The covered bytes as one run: a single pass over them must give what the two passes of
  // DocumentedChecksum give.
  Bytes covered = tools::ChecksummedBytes(file);
  EXPECT_EQ(crc32(0L, covered.data(), static_cast<uInt>(covered.size())), LongAt(file, 24))
      << "what a reader without zlib checks";
  auto at = file.begin() + 28;
  EXPECT_EQ(Bytes(at, at + static_cast<ptrdiff_t>(board.pictureBlock.size())), board.pictureBlock);
  at += static_cast<ptrdiff_t>(board.pictureBlock.size());
  EXPECT_EQ(Bytes(at, at + 840), board.textPages);
  EXPECT_EQ(Bytes(at + 840, file.end()), board.endScreen);
}

TEST(BoardFile, ReadsBackWhatWasWritten) {
  for (bool ice : {false, true}) {
    Board board = brand_test::SampleBoard(ice);
    tools::Result<Board> read = tools::DecodeBoardFile(tools::EncodeBoardFile(board));
    ASSERT_TRUE(read.ok()) << read.problem().place << ": " << read.problem().rule;
    EXPECT_EQ(read.value(), board);
  }
}

// An end screen's own palette and font follow the end screen, flagged by
// bits 1 and 2; a board without them is the file it always was.
TEST(BoardFile, AnEndScreensOwnPaletteAndFontFollowItFlagged) {
  struct Case {
    bool palette, font;
    uint16_t flags;
    // The palette takes 48 bytes and the font 4,096, together 4,144. In the flags iCE colours are
    // 1, the palette 2 and the font 4, so all three make 7.
    size_t after;  // bytes after the end screen
  };
  for (const Case& c : {Case{false, false, 0x0001, 0}, Case{true, false, 0x0003, 48}, Case{false, true, 0x0005, 4096},
                        Case{true, true, 0x0007, 4144}}) {
    SCOPED_TRACE(testing::Message() << "palette " << c.palette << ", font " << c.font);
    Board board = brand_test::SampleBoardWithLooks(c.palette, c.font);
    Bytes file = tools::EncodeBoardFile(board);
    size_t screenEnd = 28 + board.pictureBlock.size() + 840 + 4000;
    ASSERT_EQ(file.size(), screenEnd + c.after);
    EXPECT_EQ(file[10] | file[11] << 8, c.flags);
    EXPECT_EQ(LongAt(file, 24), DocumentedChecksum(file)) << "the checksum covers them";
    // The palette comes before the font. Either may be empty and then adds nothing, so this one
    // comparison serves all four cases.
    Bytes looks = board.endScreenPalette;
    looks.insert(looks.end(), board.endScreenFont.begin(), board.endScreenFont.end());
    EXPECT_EQ(Bytes(file.begin() + static_cast<ptrdiff_t>(screenEnd), file.end()), looks);
    tools::Result<Board> read = tools::DecodeBoardFile(file);
    ASSERT_TRUE(read.ok()) << read.problem().place << ": " << read.problem().rule;
    EXPECT_EQ(read.value(), board);
    if (!c.palette && !c.font) {
      EXPECT_EQ(file, tools::EncodeBoardFile(brand_test::SampleBoard(true))) << "byte for byte as before";
    }
  }
  Board both = brand_test::SampleBoardWithLooks(true, true);
  Bytes file = tools::EncodeBoardFile(both);
  // The last byte of the font is missing. The header has no length field for the palette or the
  // font, so the full size in the message has to take the flags into account.
  Bytes cut(file.begin(), file.end() - 1);
  tools::Result<Board> read = tools::DecodeBoardFile(cut);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.problem().rule, "truncated: " + tools::Grouped(cut.size()) + " of its " +
                                     tools::Grouped(file.size()) + " bytes");
  Board badPalette = both;
  // Three components to a colour, so index 5 is the last component of colour 1; 64 is the first
  // value above the limit. The encoder writes it without complaint, and the decoder is the one
  // that refuses it.
  badPalette.endScreenPalette[5] = 64;
  read = tools::DecodeBoardFile(tools::EncodeBoardFile(badPalette));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.problem(), (tools::Problem{"end screen's palette", "colour 1 has a component of 64, above 63"}));
}

// The sample board's file, and a damage done to it with the problem it gives.
const Bytes& SampleFile() {
  // Encoded once, on first use, and shared by the cases; a test has to copy it before doing
  // damage.
  static const Bytes file = tools::EncodeBoardFile(brand_test::SampleBoard());
  return file;
}

// The members are std::function, not plain pointers, because BoardWith and Is return lambdas with
// captures. The expected problem is worked out from the damaged bytes, so a message can quote
// their size or checksum.
struct DamageCase {
  std::string name;
  std::function<void(Bytes&)> damage;
  std::function<tools::Problem(const Bytes& damaged)> problem;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class BoardFileRefusals : public testing::TestWithParam<DamageCase> {};

TEST_P(BoardFileRefusals, OneProblem) {
  Bytes file = SampleFile();
  GetParam().damage(file);
  tools::Result<Board> read = tools::DecodeBoardFile(file);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.problem(), GetParam().problem(file));
}

// A board whose blocks break a rule, in a file whose checksum is right.
std::function<void(Bytes&)> BoardWith(std::function<void(Board&)> change) {
  // The change is captured by value, as the returned function is called long after BoardWith has
  // ended. The file passed in is replaced as a whole, with a checksum that matches the broken
  // block, so the block's own rule is what the reader reports.
  return [change](Bytes& file) {
    Board board = brand_test::SampleBoard();
    change(board);
    file = tools::EncodeBoardFile(board);
  };
}

// For messages that do not depend on the file: the bytes are ignored.
std::function<tools::Problem(const Bytes&)> Is(const std::string& place, const std::string& rule) {
  return [place, rule](const Bytes&) { return tools::Problem{place, rule}; };
}

using tools::Grouped;

std::string Hex8(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08Xh", value);
  return text;
}

// Offset of the first block, straight after the header.
const size_t Blocks = 28;

// Offsets in the block cases are worked out from the layout. Palette entry 7 starts at 4 + 3 * 7 =
// 25, after the four bytes of tag and version. The end screen has two bytes a cell and 80 cells a
// row, so row 23, column 0 is at 2 * 80 * 23 = 3,680.
INSTANTIATE_TEST_SUITE_P(
    Damage, BoardFileRefusals,
    testing::Values(
        DamageCase{"Empty", [](Bytes& file) { file.clear(); },
                   Is("", "truncated: 0 bytes, less than the 28-byte header")},
        DamageCase{"HeaderCut", [](Bytes& file) { file.resize(27); },
                   Is("", "truncated: 27 bytes, less than the 28-byte header")},
        DamageCase{"EndScreenCut", [](Bytes& file) { file.pop_back(); },
                   [](const Bytes& file) {
                     // One byte was taken off, so the size the header gives is one more than what
                     // is left.
                     return tools::Problem{"", "truncated: " + Grouped(file.size()) + " of its " +
                                                   Grouped(file.size() + 1) + " bytes"};
                   }},
        DamageCase{"APng", [](Bytes& file) { file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; },
                   Is("", "is not a board file (it does not begin with the board file's magic)")},
        DamageCase{"TextModeTransfer", [](Bytes& file) { file.erase(file.begin() + 5); },
                   Is("", "is not a board file (it does not begin with the board file's magic)")},
        DamageCase{"Version2",
                   [](Bytes& file) {
                     file[8] = 2;
                     Reseal(file);
                   },
                   Is("", "is a version 2 board file; this program reads version 1")},
        DamageCase{"UnknownFlag",
                   [](Bytes& file) {
                     // Bits 0 and 3: bit 0 is known, so bit 3 is the one refused.
                     file[10] = 0x09;
                     Reseal(file);
                   },
                   Is("", "has unknown flags 0009h (version 1 knows bits 0..2: iCE colours, the end screen's own "
                          "palette and font)")},
        DamageCase{"PagesOfAnotherSize",
                   [](Bytes& file) {
                     PutLong(file, 16, 839);
                     Reseal(file);
                   },
                   Is("", "text pages block is 839 bytes, must be 840 (a board file of another "
                          "kind, or a damaged header)")},
        DamageCase{"EndScreenOfAnotherSize",
                   [](Bytes& file) {
                     PutLong(file, 20, 4001);
                     // The added byte makes the file as long as its header says, which leaves the
                     // block's fixed size as the only rule broken.
                     file.push_back(0);
                     Reseal(file);
                   },
                   Is("", "end screen block is 4,001 bytes, must be 4,000 (a board file of "
                          "another kind, or a damaged header)")},
        DamageCase{"HugePictureSize",
                   [](Bytes& file) {
                     // Added to the other sizes in 32 bits this would wrap round to a small total:
                     // with 28 + 840 + 4,000 it comes to 4,852. The expected message is about the
                     // block's own limit, not the file's length.
                     PutLong(file, 12, 0xFFFFFFF0u);
                     Reseal(file);
                   },
                   Is("", "picture block is 4,294,967,280 bytes, at most 65,535 (a damaged header)")},
        DamageCase{"AByteAdded", [](Bytes& file) { file.push_back(0x1A); },
                   [](const Bytes& file) {
                     return tools::Problem{"", "is " + Grouped(file.size()) + " bytes, its header gives " +
                                                   Grouped(file.size() - 1) +
                                                   " (something was added after the end screen)"};
                   }},
        DamageCase{"AByteChanged", [](Bytes& file) { file[Blocks + 900] ^= 0x01; },
                   [](const Bytes& file) {
                     return tools::Problem{"", "damaged: checksum " + Hex8(LongAt(file, 24)) +
                                                   " in the header, " + Hex8(DocumentedChecksum(file)) +
                                                   " in the content"};
                   }},
        DamageCase{"PictureStreamCut",
                   BoardWith([](Board& board) { board.pictureBlock.resize(board.pictureBlock.size() - 2); }),
                   [](const Bytes& file) {
                     // Read from the damaged file, so it is the shortened length: the stream is
                     // reported as ending at the first byte after the block.
                     size_t block = LongAt(file, 12);
                     return tools::Problem{"picture block, byte " + std::to_string(block),
                                           "stream ends inside plane 3"};
                   }},
        DamageCase{"PictureTagChanged", BoardWith([](Board& board) { board.pictureBlock[1] = 'X'; }),
                   Is("picture block", "begins 42h 58h 53h 01h, not its tag 'BBS' and version 1 (42h 42h 53h 01h)")},
        DamageCase{"PictureVersion2", BoardWith([](Board& board) { board.pictureBlock[3] = 2; }),
                   Is("picture block", "begins 42h 42h 53h 02h, not its tag 'BBS' and version 1 (42h 42h 53h 01h)")},
        DamageCase{"PaletteAbove63",
                   BoardWith([](Board& board) { board.pictureBlock[4 + 3 * 7] = 64; }),
                   Is("picture block", "palette entry 7 is (64,1,3), every component must be within 0..63")},
        DamageCase{"PageByte7Fh", BoardWith([](Board& board) { board.textPages[123] = 0x7F; }),
                   Is("text pages, byte 123", "7Fh is not in the glyph set (20h..7Eh, 80h..FFh)")},
        DamageCase{"EndScreenRow23", BoardWith([](Board& board) { board.endScreen[2 * 80 * 23] = 'x'; }),
                   Is("end screen, row 23, column 0",
                      "must be a space with attribute 0Fh (rows 22..24 are the DOS prompt's)")}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
