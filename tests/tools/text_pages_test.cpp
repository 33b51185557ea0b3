// pages.txt: the centring of each line, the form of the file, the refusals.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/sample_content.h"
#include "tools/pages/text_pages.h"

namespace {

// The refusal tests compare the whole rule text, so this ending must match the compiler's wording
// to the letter, including the ranges it names.
const std::string NotOnPages = " is not a character of the pages (printable ASCII 20h..7Eh, or code page 437 80h..FFh)";
const std::string OrParagraphs = " (or seven paragraphs of up to three lines, between blank lines)";

using tools::Bytes;
using tools::Problem;

// Each line, the last included, ends in a newline, so Lines(21) fills the seven pages exactly and
// Lines(22) is one line too many. The default "x" matters: blank lines after the 21st are
// accepted, so only lines with text can go over the limit.
std::string Lines(int count, const std::string& line = "x") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += line + "\n";
  }
  return text;
}

// Copies by iterators, not through a C string, so the zero bytes inside the UTF-16 cases reach the
// compiler.
tools::Result<Bytes> Compile(const std::string& text) {
  return tools::CompileTextPages(Bytes(text.begin(), text.end()));
}

// `left` is the number of spaces expected before the text. The test works out the right side from
// the width of 40.
struct CentreCase {
  std::string text;
  size_t left;
};

// An odd number of spare spaces puts the extra one on the right: "ABC" leaves 37, so 18 go before
// it and 19 after; 39 characters leave one, which goes after.
TEST(CentreLine, LeftGetsTheSmallerHalfOfTheSpaces) {
  for (const CentreCase& c : {CentreCase{"", 20}, CentreCase{"A", 19}, CentreCase{"AB", 19},
                              CentreCase{"ABC", 18}, CentreCase{std::string(39, 'w'), 0},
                              CentreCase{std::string(40, 'w'), 0}, CentreCase{std::string(7, 'w'), 16}}) {
    std::string expected = std::string(c.left, ' ') + c.text;
    // The subtraction is unsigned, so `left` plus the text must not exceed 40 in any case, or the
    // count would wrap to a huge number.
    expected += std::string(40 - expected.size(), ' ');
    EXPECT_EQ(tools::CentreLine(c.text), expected) << c.text.size() << " characters";
  }
}

// The expected bytes do not come from the compiler, so a mistake in its centring or line order
// cannot cancel itself out here. The later tests compare two compiled texts and lean on this one.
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
    // Spaces go on both sides of each newline, so they end one line and begin the next. That
    // leaves three after a final newline, which the substr below cuts off, and none before the
    // first line, which the same expression adds.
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
  // `same` is plain pages text, not expected bytes: it goes through the compiler too, and the two
  // results must be equal.
  std::string name;
  std::string text;
  std::string same;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the texts.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class PagesForms : public testing::TestWithParam<FormCase> {};

TEST_P(PagesForms, CompileLikeTheirTwentyOneLineForm) {
  tools::Result<Bytes> pages = Compile(GetParam().text);
  ASSERT_TRUE(pages.ok()) << pages.problem().place << ": " << pages.problem().rule;
  // The reference text is checked for success by itself, so a mistake in the table shows up as
  // such and not as a difference between pages.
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
        FormCase{"Utf8ThatMapsToAscii", "a \xC2\xA6 b\n", "a | b\n"},
        // Pages as people type them.
        FormCase{"Utf8BeyondAscii", "Caf\xC3\xA9 \xE2\x96\x88\xE2\x95\x90\n", "Caf\x82 \xDB\xCD\n"},
        FormCase{"TabsToTheNextColumnOfEight", "Call us:\t24h\n\tx\ta\n", "Call us:        24h\n        x       a\n"},
        FormCase{"TypographicQuotesDashesAndEllipsis",
                 "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x94 it\xE2\x80\x99s\xE2\x80\xA6 \xE2\x80\x93 \xC3\xA9\n",
                 "\"Hi\" - it's... - \x82\n"},
        FormCase{"CrOnlyLineEnds", "one\rtwo\r\rfour\r", "one\ntwo\n\nfour\n"},
        FormCase{"Utf16LittleEndian", std::string("\xFF\xFEH\0\xE9\0\n\0\x88\x25", 10), "H\x82\n\xDB"},
        FormCase{"Utf16BigEndian", std::string("\xFE\xFF\0H\0\xE9\0\n\x25\x88", 10), "H\x82\n\xDB"},
        FormCase{"ShortParagraphs", "Welcome\nto the Owl\n\nCall\n\nFiles\nMail\n",
                 "Welcome\nto the Owl\n\nCall\n\n\nFiles\nMail\n"},
        FormCase{"SevenParagraphs",
                 "Welcome\n\n\nline one\nline two\n\n\na\nb\nc\n\n\nfour\n\n\nfive\n\n\nsix\n\n\nseven\n",
                 "Welcome\n\n\nline one\nline two\n\na\nb\nc\nfour\n\n\nfive\n\n\nsix\n\n\nseven\n"}),
    [](const auto& tested) { return tested.param.name; });

TEST(CompileTextPages, MissingLinesAreBlank) {
  tools::Result<Bytes> pages = Compile("one\ntwo\n");
  ASSERT_TRUE(pages.ok()) << pages.problem().rule;
  // The first 80 bytes are the two given lines of 40. The other 19 lines make 19 * 40 = 760
  // spaces, for 840 bytes in all.
  EXPECT_EQ(std::string(pages.value().begin(), pages.value().begin() + 80),
            tools::CentreLine("one") + tools::CentreLine("two"));
  EXPECT_EQ(Bytes(pages.value().begin() + 80, pages.value().end()), Bytes(760, ' '));
}

TEST(CompileTextPages, BlankAndSpaceOnlyLinesBecomeFortySpaces) {
  // 10 empty lines and 11 of spaces make the full 21, so this covers lines that are present but
  // blank, not lines that are missing.
  tools::Result<Bytes> pages = Compile(Lines(10, "") + Lines(11, "      "));
  ASSERT_TRUE(pages.ok()) << pages.problem().rule;
  EXPECT_EQ(pages.value(), Bytes(840, ' '));
}

// `problem` holds the place and the rule. The place is a line, "line:column", a byte offset for
// damaged UTF-16, or empty when the file as a whole is refused.
struct RefusalCase {
  std::string name;
  std::string text;
  Problem problem;
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PagesRefusals : public testing::TestWithParam<RefusalCase> {};

// Place and rule are compared together, so a right message at the wrong column fails as well.
TEST_P(PagesRefusals, NameTheLineColumnAndRule) {
  tools::Result<Bytes> pages = Compile(GetParam().text);
  ASSERT_FALSE(pages.ok());
  EXPECT_EQ(pages.problem(), GetParam().problem);
}

// Columns count from 1 in the line as typed, after tabs are widened but before spaces are trimmed.
// In FortyOneBetweenSpaces "a" is in column 3 and "b" in 43, so the 41st character is reported at
// 43, not 41. In ControlCodeAfterATab the tab fills columns 1..8, "a" and "b" take 9 and 10, and
// 01h is at 11. A carriage return is refused in LoneCarriageReturn because the file also has
// newlines; CrOnlyLineEnds above has none, and there it ends lines.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagesRefusals,
    testing::Values(
        RefusalCase{"TextOnLine22", Lines(22),
                    {"22", "has text, but seven pages of three lines hold 21 lines" + OrParagraphs}},
        RefusalCase{"TextAfterBlankLines", Lines(21) + "\n\nmore\n",
                    {"24", "has text, but seven pages of three lines hold 21 lines" + OrParagraphs}},
        RefusalCase{"FortyOneCharacters", Lines(3) + std::string(41, 'a') + "\n" + Lines(17),
                    {"4:41", "line has 41 characters, at most 40"}},
        RefusalCase{"FortyOneBetweenSpaces", Lines(20) + "  a" + std::string(39, ' ') + "b  \n",
                    {"21:43", "line has 41 characters, at most 40"}},
        RefusalCase{"Utf8NotInCodePage437", Lines(1) + "it\xE2\x98\x83s\n",
                    {"2:3", "\xE2\x98\x83 (U+2603, not in code page 437)" + NotOnPages}},
        RefusalCase{"Utf8NotInCodePage437StartingALine", Lines(2) + "\xE2\x98\x83quoted\n",
                    {"3:1", "\xE2\x98\x83 (U+2603, not in code page 437)" + NotOnPages}},
        RefusalCase{"TabBeforeAnUnmappedCharacter", "a\tb\n\xE2\x98\x83\n",
                    {"2:1", "\xE2\x98\x83 (U+2603, not in code page 437)" + NotOnPages}},
        RefusalCase{"ControlCodeAfterATab", "\tab\x01\n", {"1:11", "character 01h" + NotOnPages}},
        RefusalCase{"FortyOneAfterATab", "a\t" + std::string(33, 'b') + "\n",
                    {"1:41", "line has 41 characters, at most 40"}},
        RefusalCase{"SevenParagraphsAndOneMore",
                    [] {
                      std::string text;
                      for (int i = 0; i < 8; ++i) text += "para\n\n";
                      return text + Lines(6);
                    }(),
                    {"22", "has text, but seven pages of three lines hold 21 lines" + OrParagraphs}},
        RefusalCase{"AParagraphOfFourLines", Lines(3) + "\n" + Lines(4) + "\n" + Lines(15),
                    {"22", "has text, but seven pages of three lines hold 21 lines" + OrParagraphs}},
        RefusalCase{"Utf16CutShort", std::string("\xFF\xFEh\0i", 5),
                    {"", "begins with a UTF-16 byte order mark but has an odd number of bytes (5): it is cut short; "
                         "save it again"}},
        RefusalCase{"Utf16LoneSurrogate", std::string("\xFF\xFEh\0\x00\xD8i\0", 8),
                    {"byte 4", "half of a UTF-16 surrogate pair alone: the file is damaged; save it again"}},
        RefusalCase{"Delete", "\x7f\n" + Lines(20), {"1:1", "character 7Fh" + NotOnPages}},
        RefusalCase{"LoneCarriageReturn", Lines(20) + "a\rb\n",
                    {"21:2", "character 0Dh" + NotOnPages}}),
    [](const auto& tested) { return tested.param.name; });

// `notes` is the complete list in order; an empty one means that the compiler must stay silent
// about the text.
struct NoteCase {
  std::string name;
  std::string text;
  std::vector<std::string> notes;
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class PagesNotes : public testing::TestWithParam<NoteCase> {};

TEST_P(PagesNotes, SayWhatWasChanged) {
  const std::string& text = GetParam().text;
  // Calls CompilePages directly, as the Compile helper returns the page bytes alone and the notes
  // would be lost.
  tools::Result<tools::CompiledPages> compiled = tools::CompilePages(Bytes(text.begin(), text.end()));
  ASSERT_TRUE(compiled.ok()) << compiled.problem().place << ": " << compiled.problem().rule;
  EXPECT_EQ(compiled.value().notes, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagesNotes,
    testing::Values(
        NoteCase{"PlainPagesHaveNone", test::SamplePagesText().substr(0, 6) + "\ncall\n", {}},
        NoteCase{"Typography", "\xE2\x80\x9CHi\xE2\x80\x9D\xE2\x80\xA6\n",
                 {"wrote 3 typographic quotes, dashes and ellipses in ASCII (' \" - ...), as the glyph set has them"}},
        NoteCase{"Utf16", std::string("\xFE\xFF\0H", 4), {"read as UTF-16 (big-endian) and converted"}},
        NoteCase{"Paragraphs", "a\n\n\n\nb\n\n\n\nc\n\n\n\nd\n\n\n\ne\n\n\n\nf\n\n\n\ng h\n",
                 {"laid out by paragraphs: its 7 paragraphs, between blank lines, are pages 1..7, each from its top "
                  "line"}},
        NoteCase{"ShortParagraphsThatPagesWouldMix", "Welcome\nto the Owl\n\nCall\n555 0142\n\nFiles\n\nMail\n",
                 {"laid out by paragraphs: its 4 paragraphs, between blank lines, are pages 1..4, each from its top "
                  "line"}},
        NoteCase{"ShortPagesThatLineUpStayLineByLine", "one\ntwo\n\nthree\n\n\nfour\n", {}},
        NoteCase{"LeadingSpaces", "  one\ntwo\n\tthree\n   \n",
                 {"lines 1, 3 begin with spaces, which are dropped: every line is set in the middle of the page"}},
        NoteCase{"PaddedOrCentredByHandAreNotIndented",
                 "  both sides  \n" + std::string(17, ' ') + "PAGE 0\n" + std::string(16, ' ') + "PAGE 0\n", {}}),
    [](const auto& tested) { return tested.param.name; });

TEST(CompileTextPages, KeepsCodePage437BytesBeyondAscii) {
  // 82h cannot begin a UTF-8 character, so the text is not UTF-8 and its bytes stay as they are:
  // E9h remains E9h and is not turned into 82h as the letter U+00E9 is.
  tools::Result<Bytes> pages = Compile("caf\x82 \xE9\xDB\n");
  ASSERT_TRUE(pages.ok()) << pages.problem().rule;
  EXPECT_EQ(std::string(pages.value().begin(), pages.value().begin() + 40), tools::CentreLine("caf\x82 \xE9\xDB"));
}

}  // namespace
