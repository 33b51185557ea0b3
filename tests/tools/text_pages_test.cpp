// pages.txt: the centring of each line, the form of the file, the refusals.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/sample_content.h"
#include "tools/pages/text_pages.h"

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
}

// Pages as people write them: short files, blank lines after the 21st, a
// byte order mark; each case compiles to the pages of its `same` text.
struct FormCase {
  std::string name;
  std::string text;
  std::string same;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class PagesForms : public testing::TestWithParam<FormCase> {};

TEST_P(PagesForms, CompileLikeTheirTwentyOneLineForm) {
  tools::Result<Bytes> pages = Compile(GetParam().text);
  ASSERT_TRUE(pages.ok()) << pages.problem().place << ": " << pages.problem().rule;
  tools::Result<Bytes> same = Compile(GetParam().same);
  ASSERT_TRUE(same.ok()) << same.problem().rule;
  EXPECT_EQ(pages.value(), same.value());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagesForms,
    testing::Values(
        FormCase{"Empty", "", Lines(21, "")},
        FormCase{"TwentyLines", Lines(20, "text"), Lines(20, "text") + "\n"},
        FormCase{"OneLineNoNewline", "Welcome", "Welcome\n" + Lines(20, "")},
        FormCase{"SeventeenLinesCrlf", "a\r\nb\r\n" + Lines(15, "c\r"), "a\nb\n" + Lines(15, "c") + Lines(4, "")},
        FormCase{"BlankLinesAfterTheLast", Lines(21, "x") + "\n\n   \n", Lines(21, "x")},
        FormCase{"ByteOrderMark", "\xEF\xBB\xBF" + Lines(21, "caf"), Lines(21, "caf")},
        FormCase{"Utf8Ascii", Lines(21, "plain ASCII is UTF-8 too"), Lines(21, "plain ASCII is UTF-8 too")},
        // A broken bar, as exports write code page 437's vertical line.
        FormCase{"Utf8ThatMapsToAscii", "a \xC2\xA6 b\n", "a | b\n"}),
    [](const auto& tested) { return tested.param.name; });

TEST(CompileTextPages, MissingLinesAreBlank) {
  tools::Result<Bytes> pages = Compile("one\ntwo\n");
  ASSERT_TRUE(pages.ok()) << pages.problem().rule;
  EXPECT_EQ(std::string(pages.value().begin(), pages.value().begin() + 80),
            tools::CentreLine("one") + tools::CentreLine("two"));
  EXPECT_EQ(Bytes(pages.value().begin() + 80, pages.value().end()), Bytes(760, ' '));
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

INSTANTIATE_TEST_SUITE_P(
    Pages, PagesRefusals,
    testing::Values(
        RefusalCase{"TextOnLine22", Lines(22), {"22", "has text, but seven pages of three lines hold 21 lines"}},
        RefusalCase{"TextAfterBlankLines", Lines(21) + "\n\nmore\n",
                    {"24", "has text, but seven pages of three lines hold 21 lines"}},
        RefusalCase{"FortyOneCharacters", Lines(3) + std::string(41, 'a') + "\n" + Lines(17),
                    {"4:41", "line has 41 characters, at most 40"}},
        RefusalCase{"FortyOneBetweenSpaces", Lines(20) + "  a" + std::string(39, ' ') + "b  \n",
                    {"21:43", "line has 41 characters, at most 40"}},
        RefusalCase{"Tab", Lines(6) + "Call us:\t24h\n" + Lines(14),
                    {"7:9", "character 09h is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"Utf8InCodePage437", Lines(1) + "Caf\xC3\xA9\n" + Lines(19),
                    {"2:4", "\xC3\xA9 (code page 437 82h) is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"Utf8NotInCodePage437", Lines(1) + "it\xE2\x80\x99s\n",
                    {"2:3", "\xE2\x80\x99 (U+2019, not in code page 437) is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"Utf8NotInCodePage437StartingALine", Lines(2) + "\xE2\x80\x9Cquoted\xE2\x80\x9D\n",
                    {"3:1", "\xE2\x80\x9C (U+201C, not in code page 437) is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"TabBeforeAnUnmappedCharacter", "a\tb\n\xE2\x80\x99\n",
                    {"1:2", "character 09h is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"CodePage437Bytes", Lines(4) + "caf\x82 \xE9\n",
                    {"5:4", "character 82h is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"Delete", "\x7f\n" + Lines(20), {"1:1", "character 7Fh is not printable ASCII (20h..7Eh)"}},
        RefusalCase{"LoneCarriageReturn", Lines(20) + "a\rb\n",
                    {"21:2", "character 0Dh is not printable ASCII (20h..7Eh)"}}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
