// The workshop's reading of bbsad-brand's content options against
// bbsad-brand's own (tools::AddBoardOptions through host::ReadArguments):
// for each command line the same outcome, the same refusal word for word,
// and the same sources taken.
#include "web/workshop/brand_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/command_line.h"
#include "tools/board/options.h"

namespace {

// One reader's answer in plain text. The two readers have result types of their own, so both are
// turned into this before they are compared.
struct Read {
  std::string outcome;
  std::string problem;
  std::string sources;
};

// The quotes keep an option given an empty value, '', apart from one that was not given, "-".
std::string Optional(const std::optional<std::string>& value) { return value ? "'" + *value + "'" : "-"; }

template <typename T>
std::string Number(const std::optional<T>& value) {
  // An unset number is "-", so it cannot be mistaken for one set to 0.
  return value ? std::to_string(*value) : "-";
}

// Every field the options set, as text.
std::string Described(const tools::BoardSources& s) {
  const tools::PictureOptions& p = s.pictureOptions;
  const tools::EndScreenOptions& e = s.endScreenOptions;
  std::string names;
  for (const std::string& name : {p.names.colours, p.names.size, p.names.noScale}) names += name + " ";
  // Only what is written here is compared. A new field in BoardSources, or in the picture or end
  // screen options, must be added, or the two readers could differ in it and the test would still
  // pass.
  return "board " + Optional(s.board) + " logo " + Optional(s.logo) + " pages " + Optional(s.pages) + " end " +
         Optional(s.endScreen) + " scaling " + std::to_string(static_cast<int>(p.fit.scaling)) + " at " +
         (p.fit.at ? std::to_string(p.fit.at->x) + "," + std::to_string(p.fit.at->y) : "-") + " box " +
         (p.fit.box ? std::to_string(p.fit.box->width) + "x" + std::to_string(p.fit.box->height) : "-") + " under " +
         std::to_string(p.fit.underText) + " dither " + std::to_string(p.dither) + " colours " + Number(p.colours) +
         " room " + Number(p.dosRoom) + " exe " + p.exeName + " names " + names + "rows " + Number(e.firstRow) +
         " columns " + Number(e.firstColumn) + " ice " + std::to_string(e.iceColours) + " wrap " +
         (e.wrap ? std::to_string(static_cast<int>(*e.wrap)) : "-") + " replace " + std::to_string(e.replace);
}

// Builds the same kind of command line that bbsad-brand has, with the content options alone, and
// lets host::ReadArguments judge it.
Read ByBrand(const std::vector<std::string>& arguments) {
  tools::BoardSources sources;
  CLI::App app("bbsad-brand", "bbsad-brand");
  app.set_help_flag("-h,--help");
  tools::AddBoardOptions(app, sources);
  // The program's name comes first, as in main. The other pointers belong to `arguments`, which
  // outlives the call.
  std::vector<const char*> argv = {"bbsad-brand"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  host::ArgumentsRead read = host::ReadArguments(app, static_cast<int>(argv.size()), argv.data());
  // Indexed by the number of the outcome, so the words must stand in the order of
  // host::ArgumentsRead::Outcome.
  const char* outcomes[] = {"run", "help", "version", "refused"};
  // The sources are described only when the line was accepted; what a refused or help line may
  // have set before it stopped is not compared.
  return {outcomes[static_cast<int>(read.outcome)], read.problem,
          read.outcome == host::ArgumentsRead::Outcome::Run ? Described(sources) : ""};
}

// The counterpart of ByBrand. ReadBrandArguments takes the arguments without a program name.
Read ByWorkshop(const std::vector<std::string>& arguments) {
  tools::BoardSources sources;
  workshop::BrandArguments read = workshop::ReadBrandArguments(arguments, sources);
  // This enum has its own order and no "version", so "refused" is number 2 here and 3 in ByBrand.
  // Comparing the words and not the numbers keeps that from mattering.
  const char* outcomes[] = {"run", "help", "refused"};
  return {outcomes[static_cast<int>(read.outcome)], read.problem,
          read.outcome == workshop::BrandArguments::Outcome::Run ? Described(sources) : ""};
}

class BrandArgumentsTest : public testing::TestWithParam<std::vector<std::string>> {};

// No expected result is written down: what bbsad-brand's own options do is the expectation. When
// those options change, this test fails until the workshop's reader follows.
TEST_P(BrandArgumentsTest, ReadAsBbsadBrandReadsThem) {
  Read brand = ByBrand(GetParam());
  Read page = ByWorkshop(GetParam());
  EXPECT_EQ(page.outcome, brand.outcome);
  EXPECT_EQ(page.problem, brand.problem);
  EXPECT_EQ(page.sources, brand.sources);
}

using Line = std::vector<std::string>;

// A new case needs only its arguments. Several lines hold two problems on purpose, such as "--x"
// with "--logo-colours=0", or "--help" with an option that lacks what it needs: both readers must
// settle on the same one, whatever the order on the line. The twenty nines after "--logo-dither="
// are more than 64 bits can hold, so they test a number that overflows, with either sign.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BrandArgumentsTest,
    testing::Values(
        // Taken: every option in the forms the page gives them, and others.
        Line{}, Line{"--logo=a.png", "--pages=p.txt", "--end-screen=s.ans", "--board=b.bbs"},
        Line{"--logo", "a.png", "--logo-fill", "--logo-under-text", "--logo-dither", "--logo-colours=40"},
        Line{"--logo=a.png", "--logo-no-scale", "--logo-at=-100,20"},
        Line{"--logo=a.png", "--logo-size=320x100", "--logo-room=exe"},
        Line{"--end-screen=s.ans", "--end-screen-rows=2", "--end-screen-columns", "7", "--end-screen-ice",
             "--end-screen-wrap=deferred", "--end-screen-replace"},
        Line{"--end-screen=s.ans", "--end-screen-wrap=immediate", "--end-screen-ice=false"},
        // Flags given values: words, letters, numbers, and what is none.
        Line{"--logo=a", "--logo-dither=yes", "--logo-under-text=0"},
        Line{"--logo=a", "--logo-fill=false", "--logo-dither=2", "--logo-under-text=-3"},
        Line{"--logo=a", "--logo-fill=on", "--logo-dither=Enable", "--logo-under-text=12abc"},
        Line{"--logo=a", "--logo-dither=x"}, Line{"--logo=a", "--logo-fill=maybe"}, Line{"--logo=a", "--logo-dither="},
        Line{"--logo=a", "--logo-dither=99999999999999999999"}, Line{"--logo=a", "--logo-dither=-99999999999999999999"},
        Line{"--logo=a", "--logo-dither=", "--logo-dither=no"},
        // Values refused by their checks.
        Line{"--logo=a", "--logo-colours=300"}, Line{"--logo=a", "--logo-colours=0"},
        Line{"--logo=a", "--logo-colours=+5"}, Line{"--logo=a", "--logo-colours= 5"},
        Line{"--logo=a", "--logo-colours="}, Line{"--logo=a", "--logo-at=1;2"}, Line{"--logo=a", "--logo-size=641x1"},
        Line{"--logo=a", "--logo-room=dos"}, Line{"--logo=a", "--logo-room=com"},
        Line{"--end-screen=s", "--end-screen-wrap=later"}, Line{"--end-screen=s", "--end-screen-rows=-1"},
        Line{"--logo="}, Line{"--board=", "--pages="},
        // Values missing, or taken from the next argument.
        Line{"--logo-colours"}, Line{"--logo=a", "--logo-colours", "--logo-dither"}, Line{"--logo"},
        Line{"--logo", "--"}, Line{"--logo=a", "--logo-colours", "--", "x"}, Line{"--logo=a", "--logo-at=", "1,1"},
        // Needed and excluded.
        Line{"--logo-fill"}, Line{"--logo-dither=false"}, Line{"--end-screen-ice"}, Line{"--logo-at=1,1"},
        Line{"--logo=a", "--logo-at=1,1"}, Line{"--logo=a", "--logo-fill", "--logo-no-scale"},
        Line{"--logo=a", "--logo-no-scale", "--logo-size=10x10"}, Line{"--logo-size=10x10", "--logo-no-scale"},
        Line{"--end-screen-rows=3", "--logo-colours=9"},
        // Not expected, and in what order problems are found.
        Line{"--frames=3"}, Line{"-o", "x.bbs"}, Line{"x", "y", "--z"}, Line{"--logo=a", "--", "--logo-dither"},
        Line{"--Logo=a"}, Line{"---logo=a"}, Line{"-x"}, Line{"-5"}, Line{"-"}, Line{"--!x"},
        Line{"--x", "--logo-colours=0"}, Line{"--x", "--logo-fill"}, Line{"--logo-fill", "--logo-colours=0"},
        Line{"--logo-fill=x", "--logo-colours=0"}, Line{"--help", "--logo-colours=0"}, Line{"--help", "--logo-fill"},
        Line{"--help", "--x"},
        // Help.
        Line{"--help"}, Line{"-h"}, Line{"--help=x"}, Line{"-hx"}, Line{"--h"},
        // Given twice.
        Line{"--logo=a", "--logo=b"}, Line{"--logo=a", "--logo-colours=9", "--logo-colours=300"},
        Line{"--logo=a", "--logo-colours=9", "--logo-colours=10", "--x"},
        Line{"--logo=a", "--logo-fill", "--logo-fill"}));

}  // namespace
