// The .BIN end screen: its size, a SAUCE record dropped, and the rules the
// show relies on (no blink, rows 22..24 blank), each refusal's message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/tools/sample_content.h"
#include "tools/end_screen.h"
#include "tools/sauce.h"

namespace {

using tools::Bytes;
using tools::Problem;

// A SAUCE record counting `comments` comment lines.
Bytes SauceRecord(uint8_t comments) {
  // Only the id at the front and the comment count are set; the other bytes of the 128 stay
  // spaces.
  Bytes record(128, ' ');
  const std::string id = "SAUCE00";
  std::copy(id.begin(), id.end(), record.begin());
  record[tools::SauceCommentCountAt] = comments;
  return record;
}

// The id and then 64 bytes for each line, with no separators, so 2 lines make 5 + 128 = 133 bytes.
// The count in the record that follows has to match.
Bytes CommentBlock(int lines) {
  std::string block = "COMNT" + std::string(static_cast<size_t>(64 * lines), 'c');
  return Bytes(block.begin(), block.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

// The change works on a local copy, so what one case spoils does not reach the next.
Bytes SampleWith(const std::function<void(Bytes&)>& change) {
  Bytes screen = test::SampleEndScreen();
  change(screen);
  return screen;
}

TEST(BinScreen, TheCellsComeOutUnchanged) {
  tools::Result<Bytes> cells = tools::BuildEndScreen(test::SampleEndScreen(), tools::ScreenFormat::Bin);
  ASSERT_TRUE(cells.ok()) << cells.problem().rule;
  EXPECT_EQ(cells.value(), test::SampleEndScreen());
}

TEST(BinScreen, ASauceRecordIsIgnored) {
  const Bytes screen = test::SampleEndScreen();
  const Bytes eof = {tools::EndOfFileByte};
  // The end-of-file byte and the comment block may each be there or not. The sizes 4128, 4129,
  // 4262 and 4197 in the failure message tell which layout failed.
  for (const Bytes& file : {Join({screen, SauceRecord(0)}), Join({screen, eof, SauceRecord(0)}),
                            Join({screen, eof, CommentBlock(2), SauceRecord(2)}),
                            Join({screen, CommentBlock(1), SauceRecord(1)})}) {
    tools::Result<Bytes> cells = tools::BuildEndScreen(file, tools::ScreenFormat::Bin);
    ASSERT_TRUE(cells.ok()) << file.size() << " bytes: " << cells.problem().rule;
    EXPECT_EQ(cells.value(), screen);
  }
}

TEST(BinScreen, ScreenFormatFollowsTheExtension) {
  EXPECT_EQ(tools::ScreenFormatOfPath("art/END.BIN"), tools::ScreenFormat::Bin);
  EXPECT_EQ(tools::ScreenFormatOfPath("endscreen.bin"), tools::ScreenFormat::Bin);
  EXPECT_EQ(tools::ScreenFormatOfPath("a.Ans"), tools::ScreenFormat::Ans);
  EXPECT_EQ(tools::ScreenFormatOfPath("a.txt"), std::nullopt);
  // A bare name without a dot has no extension, even when it spells one.
  EXPECT_EQ(tools::ScreenFormatOfPath("bin"), std::nullopt);
}

// The file is a function, so its bytes are built when the test runs and not while the suite is
// registered. The name becomes part of the test's name, so googletest needs it unique and free of
// spaces and punctuation.
struct RefusalCase {
  std::string name;
  std::function<Bytes()> file;
  Problem problem;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class BinRefusals : public testing::TestWithParam<RefusalCase> {};

// Compares the whole problem, place and wording, so a changed message has to be changed here as
// well.
TEST_P(BinRefusals, NameThePlaceAndTheRule) {
  tools::Result<Bytes> cells = tools::BuildEndScreen(GetParam().file(), tools::ScreenFormat::Bin);
  ASSERT_FALSE(cells.ok());
  EXPECT_EQ(cells.problem(), GetParam().problem);
}

const char* const SizeRule = ", must be 4000 (80 x 25 cells of character and attribute)";
const char* const BlankRule = "must be a space with attribute 0Fh";

// Rows and columns count from 0. An end-of-file byte with no SAUCE record after it counts as
// content, hence 4001. LongBeforeItsSauce is 4288 bytes long and reported as 4160, the record's
// 128 taken off. A record counting 3 comments needs a block of 5 + 192 = 197 bytes before it.
// Attribute 8Fh in row 24 breaks both the blink and the blank rule, and blink must be the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    Bin, BinRefusals,
    testing::Values(
        RefusalCase{"OneByteShort", [] { return SampleWith([](Bytes& s) { s.pop_back(); }); },
                    {"", std::string("is 3999 bytes") + SizeRule}},
        RefusalCase{"OneByteLong", [] { return SampleWith([](Bytes& s) { s.push_back(0x1A); }); },
                    {"", std::string("is 4001 bytes") + SizeRule}},
        RefusalCase{"LongBeforeItsSauce",
                    [] { return Join({test::SampleEndScreen(), Bytes(160, ' '), SauceRecord(0)}); },
                    {"", std::string("is 4160 bytes without its SAUCE record") + SizeRule}},
        RefusalCase{"SauceCountsMissingComments",
                    [] { return Join({test::SampleEndScreen(), SauceRecord(3)}); },
                    {"", "SAUCE record counts 3 comment lines but no COMNT block of that size precedes it"}},
        RefusalCase{"Blink", [] { return SampleWith([](Bytes& s) { test::PutCell(s, 3, 10, 'A', 0x8F); }); },
                    {"row 3, column 10", "attribute 8Fh has the blink bit (80h) set"}},
        RefusalCase{"BlinkInTheBlankRows",
                    [] { return SampleWith([](Bytes& s) { test::PutCell(s, 24, 79, ' ', 0x8F); }); },
                    {"row 24, column 79", "attribute 8Fh has the blink bit (80h) set"}},
        RefusalCase{"CharacterInRow23",
                    [] { return SampleWith([](Bytes& s) { test::PutCell(s, 23, 5, 'x', 0x0F); }); },
                    {"row 23, column 5", BlankRule}},
        RefusalCase{"GreySpaceInRow22",
                    [] { return SampleWith([](Bytes& s) { test::PutCell(s, 22, 0, ' ', 0x07); }); },
                    {"row 22, column 0", BlankRule}},
        RefusalCase{"NulInRow24",
                    [] { return SampleWith([](Bytes& s) { test::PutCell(s, 24, 79, 0x00, 0x0F); }); },
                    {"row 24, column 79", BlankRule}}),
    [](const auto& tested) { return tested.param.name; });

TEST(BinScreen, Row21IsTheLastThatMayHoldArt) {
  // This is the last cell before the blank rows; the same grey block one row further down would be
  // refused.
  Bytes screen = SampleWith([](Bytes& s) { test::PutCell(s, 21, 79, 0xDB, 0x07); });
  EXPECT_TRUE(tools::BuildEndScreen(screen, tools::ScreenFormat::Bin).ok());
}

}  // namespace
