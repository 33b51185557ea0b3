// The program's content tables on the host: a board put in is what the
// program reads (the tables themselves, and through them the end screen
// the show leaves), and the built-in content is there until then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "content/content.h"
#include "tests/brand/sample_board.h"
#include "tests/program/show_run.h"
#include "tools/board/program_tables.h"

namespace {

// Puts the built-in content back after each test.
class ProgramTables : public testing::Test {
 protected:
  void TearDown() override { tools::PutBoardInProgramTables(builtIn_); }
  const tools::Board builtIn_ = tools::BoardInProgramTables();
};

TEST_F(ProgramTables, HoldTheBoardPutIn) {
  tools::Board board = brand_test::SampleBoard(true);
  ASSERT_NE(board, builtIn_);
  tools::PutBoardInProgramTables(board);
  EXPECT_EQ(tools::BoardInProgramTables(), board);
  EXPECT_EQ(PictureBlockSize, board.pictureBlock.size());
  EXPECT_EQ(EndScreenIceColours, 1);
  // A shorter block than the one before leaves nothing of it behind.
  EXPECT_TRUE(std::all_of(PictureBlock + PictureBlockSize, PictureBlock + PictureBlockCapacity,
                          [](uint8_t byte) { return byte == 0; }));
}

TEST_F(ProgramTables, TheShowLeavesTheBoardsEndScreen) {
  tools::Board board = brand_test::SampleBoard();
  board.endScreen[2 * (80 * 3 + 7)] = 'Q';
  tools::PutBoardInProgramTables(board);
  test::ShowOptions options;
  options.keyAt = {0};
  test::ShowRun run = test::RunWholeShow(options);
  EXPECT_EQ(run.dosOutput, std::string(22, '\n'));
  EXPECT_EQ(std::memcmp(run.textMemory.data(), board.endScreen.data(), 4000), 0);
}

TEST_F(ProgramTables, ABoardOfTheWrongSizesIsNotPutIn) {
  tools::Board board = brand_test::SampleBoard();
  board.textPages.pop_back();
  EXPECT_THROW(tools::PutBoardInProgramTables(board), std::logic_error);
  EXPECT_EQ(tools::BoardInProgramTables(), builtIn_);
}

}  // namespace
