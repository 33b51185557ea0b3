// The command-line rules bbsad and the tools share, on a command line with
// every kind of option: one value, a repeatable value, a flag, positionals.
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Outcome = host::ArgumentsRead::Outcome;

// Carries the read's outcome beside the values the options wrote, so one call can be checked for
// both. An absent --colours leaves its optional empty, which stays distinct from any number given.
struct Parsed {
  host::ArgumentsRead read;
  std::optional<uint64_t> colours;
  std::vector<uint64_t> rows;
  bool dither = false;
  std::string in;
  std::string out;
};

// Builds a fresh app on each call, so no option count or value carries over between cases. "tool"
// goes in front because argv[0] is the program's name and is not read as an argument.
Parsed Parse(std::vector<std::string> arguments) {
  Parsed parsed;
  CLI::App app("a tool", "tool");
  app.add_option("--colours", parsed.colours)->check(host::WholeNumberFrom(2, 248));
  // A vector option of CLI11 would otherwise go on taking values after its first, so "--row 3 in"
  // would try "in" as a second row instead of leaving it for IN.
  app.add_option("--row", parsed.rows)->check(host::WholeNumberFrom(0, 24))->allow_extra_args(false);
  app.add_flag("--dither", parsed.dither);
  app.add_option("IN", parsed.in)->required()->check(host::NonEmptyPath());
  app.add_option("OUT", parsed.out)->check(host::NonEmptyPath());
  arguments.insert(arguments.begin(), "tool");
  std::vector<const char*> argv;
  // The pointers borrow from the strings in `arguments`, so they are taken only after the insert
  // above, which may move those strings.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  parsed.read = host::ReadArguments(app, int(argv.size()), argv.data());
  return parsed;
}

TEST(CommandLineRules, RefusalsNameWhatIsWrong) {
  // Messages are compared whole. An option given twice is refused even when both values are equal,
  // and "--colours=8" counts as the same option as "--colours 8". The 23-digit number does not fit
  // in 64 bits and still gets the range message.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--colours", "8", "--colours", "16", "in"}, "--colours is given twice ('8', then '16'): give it once"},
      {{"--colours=8", "in", "--colours", "8"}, "--colours is given twice ('8', then '8'): give it once"},
      {{"--colours", "249", "in"}, "--colours: expects a whole number from 2 to 248, not '249'"},
      {{"--colours", "1", "in"}, "--colours: expects a whole number from 2 to 248, not '1'"},
      {{"--colours", "-4", "in"}, "--colours: expects a whole number from 2 to 248, not '-4'"},
      {{"--colours", "0x10", "in"}, "--colours: expects a whole number from 2 to 248, not '0x10'"},
      {{"--colours", "99999999999999999999999", "in"},
       "--colours: expects a whole number from 2 to 248, not '99999999999999999999999'"},
      {{"--row", "25", "in"}, "--row: expects a whole number from 0 to 24, not '25'"},
      {{"--colours"}, "--colours needs a value"},
      {{"in", "--colours"}, "--colours needs a value"},
      {{""}, "IN: an empty path"},
      {{"in", ""}, "OUT: an empty path"},
      {{}, "IN is required"},
      {{"in", "out", "more"}, "The following argument was not expected: more"},
      {{"--colour", "8", "in"}, "The following argument was not expected: --colour"},
  };
  for (const auto& [arguments, problem] : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const Parsed parsed = Parse(arguments);
    EXPECT_EQ(parsed.read.outcome, Outcome::Refused);
    EXPECT_EQ(parsed.read.problem, problem);
  }
}

TEST(CommandLineRules, WhatIsAccepted) {
  // Repeatable options and flags may come again; "--" ends the options.
  const Parsed repeated = Parse({"--row", "3", "--row=3", "--dither", "--dither", "in", "out"});
  // An ASSERT, because after a refused read the values below would mean nothing.
  ASSERT_EQ(repeated.read.outcome, Outcome::Run) << repeated.read.problem;
  EXPECT_EQ(repeated.rows, (std::vector<uint64_t>{3, 3}));
  EXPECT_TRUE(repeated.dither);
  EXPECT_EQ(repeated.in, "in");
  EXPECT_EQ(repeated.out, "out");

  // 248 and 0 are inclusive ends of their ranges. After "--", even "--colours=" is a positional
  // and becomes IN, and "-" becomes OUT.
  const Parsed edges = Parse({"--colours", "248", "--row", "0", "--", "--colours=", "-"});
  ASSERT_EQ(edges.read.outcome, Outcome::Run) << edges.read.problem;
  EXPECT_EQ(edges.colours, 248u);
  EXPECT_EQ(edges.in, "--colours=");
  EXPECT_EQ(edges.out, "-");

  // Help even when IN, which is required, is missing.
  EXPECT_EQ(Parse({"--help"}).read.outcome, Outcome::Help);
}

}  // namespace
