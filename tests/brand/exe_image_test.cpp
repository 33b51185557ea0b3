// BBSAD.EXE from its program image: the MZ header that has DOS enter as a
// .COM is entered and ask for memory up to the block's segment and its
// stack; the tables at the record's offsets and the block behind them at a
// paragraph; a block up to the whole 65,535 bytes, and none larger.
#include <gtest/gtest.h>

#include "tests/brand/sample_board.h"
#include "tools/board/exe_image.h"

namespace {

using tools::Bytes;

// 48 bytes of program behind 100h, then the layout record as
// dos/exe_image.ld writes it: the region at 130h, the block's offset in it
// at a paragraph (130h + 4864 = 1430h).
Bytes Image(uint16_t pictureBlock = 4864) {
  Bytes image(48, 0x90);
  for (char letter : std::string("BBSADCON")) image.push_back(static_cast<uint8_t>(letter));
  for (uint16_t word : {uint16_t{1}, uint16_t{0x130}, uint16_t{40000}, uint16_t{0}, uint16_t{4000},
                        uint16_t{4840}, uint16_t{4842}, pictureBlock, uint16_t{22000}, uint16_t{2048}}) {
    image.push_back(static_cast<uint8_t>(word));
    image.push_back(static_cast<uint8_t>(word >> 8));
  }
  return image;
}

uint16_t Word(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

TEST(ExeImage, HeaderTablesAndBlock) {
  for (size_t blockBytes : {size_t{1000}, size_t{40000}, size_t{65535}}) {
    tools::Board board = brand_test::SampleBoard(true);
    board.pictureBlock.assign(blockBytes, 0x5A);
    board.pictureBlock.front() = 'B';
    tools::Result<Bytes> made = tools::PlaceBoardInExeImage(tools::ReadComImage(Image()).value(), board);
    ASSERT_TRUE(made.ok()) << made.problem().rule;
    const Bytes& exe = made.value();
    ASSERT_EQ(exe.size(), 32 + 48 + 4864 + blockBytes);
    EXPECT_EQ(Word(exe, 0), 0x5A4D);
    EXPECT_EQ((Word(exe, 4) - 1) * 512u + (Word(exe, 2) == 0 ? 512u : Word(exe, 2)), exe.size()) << "pages";
    EXPECT_EQ(Word(exe, 6), 0) << "no relocations";
    EXPECT_EQ(Word(exe, 8), 2) << "header paragraphs";
    EXPECT_EQ(Word(exe, 0x14), 0x100) << "IP";
    EXPECT_EQ(Word(exe, 0x16), 0xFFF0) << "CS: the PSP, 10h paragraphs before the load module";
    // The stack lies above the block's segment (PSP + 1000h) and its block.
    uint32_t stackParagraph = 0x10u + Word(exe, 0x0E);  // from the PSP
    EXPECT_GE(stackParagraph * 16, 0x10000u + blockBytes);
    EXPECT_EQ(Word(exe, 0x10), 256);
    uint32_t loaded = static_cast<uint32_t>((exe.size() - 32 + 15) / 16);
    EXPECT_GE((0x10u + loaded + Word(exe, 0x0A)) * 16, stackParagraph * 16 + 256u) << "memory asked for";
    // The tables at the record's offsets, the block behind them.
    const size_t region = 32 + 48;
    EXPECT_EQ(Bytes(exe.begin() + region, exe.begin() + region + 4000), board.endScreen);
    EXPECT_EQ(Bytes(exe.begin() + region + 4000, exe.begin() + region + 4840), board.textPages);
    EXPECT_EQ(exe[region + 4840], 1);
    EXPECT_EQ(Word(exe, region + 4842), blockBytes);
    EXPECT_EQ((0x130 + 4864) % 16, 0);
    EXPECT_EQ(Bytes(exe.begin() + region + 4864, exe.end()), board.pictureBlock);
  }
}

TEST(ExeImage, ABlockOverTheLimitOrAnUnalignedImageIsRefused) {
  tools::Board board = brand_test::SampleBoard();
  board.pictureBlock.assign(65536, 0);
  tools::Result<Bytes> over = tools::PlaceBoardInExeImage(tools::ReadComImage(Image()).value(), board);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.problem().rule, "the picture block has 65,536 bytes, at most 65,535");
  board.pictureBlock.assign(100, 0);
  EXPECT_FALSE(tools::PlaceBoardInExeImage(tools::ReadComImage(Image(4850)).value(), board).ok());
}

TEST(ExeImage, AnEndScreensOwnPaletteOrFontIsRefusedWithTheWayToTheCom) {
  for (auto [palette, font] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    tools::Result<Bytes> exe = tools::PlaceBoardInExeImage(tools::ReadComImage(Image()).value(),
                                                           brand_test::SampleBoardWithLooks(palette, font));
    ASSERT_FALSE(exe.ok());
    EXPECT_EQ(exe.problem().rule, "BBSAD.EXE does not carry an end screen's own palette or font: make BBSAD.COM "
                                  "(-o NAME.COM) for this end screen");
  }
}

}  // namespace
