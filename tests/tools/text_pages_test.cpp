// pages.txt: the centring of each line, the form of the file, the refusals.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/sample_content.h"
#include "tools/text_pages.h"

namespace {

using tools::Bytes;
using tools::Problem;

std::string Lines(int count, const std::string& line = "x") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += line + "\n";
  }
  return text;
}

tools::Result<Bytes> Compile(const std::string& text) {
  return tools::CompileTextPages(Bytes(text.begin(), text.end()));
}

struct CentreCase {
  std::string text;
  size_t left;
};

TEST(CentreLine, LeftGetsTheSmallerHalfOfTheSpaces) {
  for (const CentreCase& c : {CentreCase{"", 20}, CentreCase{"A", 19}, CentreCase{"AB", 19},
                              CentreCase{"ABC", 18}, CentreCase{std::string(39, 'w'), 0},
                              CentreCase{std::string(40, 'w'), 0}, CentreCase{std::string(7, 'w'), 16}}) {
    std::string expected = std::string(c.left, ' ') + c.text;
    expected += std::string(40 - expected.size(), ' ');
    EXPECT_EQ(tools::CentreLine(c.text), expected) << c.text.size() << " characters";
  }
}

TEST(CompileTextPages, SetsEveryLineInTheMiddleInOrder) {
  tools::Result<Bytes> pages = Compile(test::SamplePagesText());
  ASSERT_TRUE(pages.ok()) << pages.problem().rule;
  EXPECT_EQ(pages.value(), test::SamplePagesBytes());
}

TEST(CompileTextPages, TrimsSpacesAndTakesAnyLineEnd) {
  std::string plain = test::SamplePagesText();
  std::string crlf;
  std::string padded;
  for (char c : plain) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    padded += c == '\n' ? std::string("   \n   ") : std::string(1, c);
  }
  for (const std::string& text : {crlf, "   " + padded.substr(0, padded.size() - 3)}) {
    tools::Result<Bytes> pages = Compile(text);
    ASSERT_TRUE(pages.ok()) << pages.problem().rule;
    EXPECT_EQ(pages.value(), test::SamplePagesBytes());
  }
}

TEST(CompileTextPages, TheLastNewlineIsOptional) {
  std::string text = Lines(21, "last");
  tools::Result<Bytes> without = Compile(text.substr(0, text.size() - 1));
  ASSERT_TRUE(without.ok()) << without.problem().rule;
  EXPECT_EQ(without.value(), Compile(text).value());
  // A blank 21st line is the empty text after the 20th newline.
  tools::Result<Bytes> blankLast = Compile(Lines(20, "last"));
  EXPECT_FALSE(blankLast.ok());
  tools::Result<Bytes> withBlankLast = Compile(Lines(20, "last") + "\n");
  ASSERT_TRUE(withBlankLast.ok()) << withBlankLast.problem().rule;
  EXPECT_EQ(Bytes(withBlankLast.value().begin() + 800, withBlankLast.value().end()), Bytes(40, ' '));
}

TEST(CompileTextPages, BlankAndSpaceOnlyLinesBecomeFortySpaces) {
  tools::Result<Bytes> pages = Compile(Lines(10, "") + Lines(11, "      "));
  ASSERT_TRUE(pages.ok()) << pages.problem().rule;
  EXPECT_EQ(pages.value(), Bytes(840, ' '));
}

struct RefusalCase {
  std::string name;
  std::string text;
  Problem problem;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PagesRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(PagesRefusals, NameTheLineColumnAndRule) {
  tools::Result<Bytes> pages = Compile(GetParam().text);
  ASSERT_FALSE(pages.ok());
  EXPECT_EQ(pages.problem(), GetParam().problem);
}

const char* const WrongCount = " lines, must have exactly 21 (seven pages of three lines)";

INSTANTIATE_TEST_SUITE_P(
    Pages, PagesRefusals,
    testing::Values(
        RefusalCase{"Empty", "", {"", std::string("has 0") + WrongCount}},
        RefusalCase{"TwentyLines", Lines(20), {"", std::string("has 20") + WrongCount}},
        RefusalCase{"TwentyTwoLines", Lines(22), {"", std::string("has 22") + WrongCount}},
        RefusalCase{"AnEmptyLineAfterTheLast", Lines(21) + "\n", {"", std::string("has 22") + WrongCount}},
        RefusalCase{"FortyOneCharacters", Lines(3) + std::string(41, 'a') + "\n" + Lines(17),
                    {"4", "line has 41 characters, at most 40"}},
        RefusalCase{"FortyOneBetweenSpaces", Lines(20) + "  a" + std::string(39, ' ') + "b  \n",
                    {"21", "line has 41 characters, at most 40"}},
        RefusalCase{"Tab", Lines(6) + "Call us:\t24h\n" + Lines(14),
                    {"7:9", "character 09h is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"Utf8", Lines(1) + "Caf\xc3\xa9\n" + Lines(19),
                    {"2:4", "character C3h is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"Delete", "\x7f\n" + Lines(20), {"1:1", "character 7Fh is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"LoneCarriageReturn", Lines(20) + "a\rb\n",
                    {"21:2", "character 0Dh is not printable ASCII (20h..7Eh)"}}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
