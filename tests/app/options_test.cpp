/*
 * Runs argument lists through ParseCommandLine and checks the CommandLine it returns. A good line
 * fills `options` with status 0 and no error line; a bad one leaves `options` empty and carries a
 * usage status and a single error line; help and version also leave `options` empty, but with
 * status 0 and text for standard output. The result is returned, not printed, so the tests need no
 * process of their own. Tables of cases cover accepted forms, exact messages and the help text.
 */
#include "app/cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

CommandLine Parse(std::vector<std::string> arguments) {
  // The program name goes in before the pointers are collected, because inserting may move the
  // strings and leave earlier c_str() pointers dangling. The pointers stay valid until this
  // function returns, when `arguments` is destroyed.
  arguments.insert(arguments.begin(), "bbsad");
  std::vector<const char*> argv;
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(int(argv.size()), argv.data());
}

struct GoodCase {
  std::vector<std::string> arguments;
  bool headless;
  // Expected in ascending order, whatever the order on the command line: 90 then 30 gives {30,
  // 90}.
  std::vector<uint64_t> keyFrames;
  std::optional<uint64_t> frameLimit;
  std::optional<std::string> record;
  std::optional<std::string> trace;
  bool closeAtEnd;
};

TEST(CommandLine, AcceptsTheDocumentedForms) {
  // Frame 0 is a valid --key-at although --frames starts at 1, and a value may follow its option
  // after a space or after `=`. Either --frames or --key-at is enough to satisfy --headless.
  const std::vector<GoodCase> cases = {
      {{}, false, {}, {}, {}, {}, false},
      {{"--headless", "--frames", "700"}, true, {}, 700, {}, {}, false},
      {{"--headless", "--key-at", "0"}, true, {0}, {}, {}, {}, false},
      {{"--headless", "--key-at", "90", "--key-at", "30"}, true, {30, 90}, {}, {}, {}, false},
      {{"--headless", "--key-at=5", "--trace", "t.csv"}, true, {5}, {}, {}, "t.csv", false},
      {{"--headless", "--frames", "1", "--record", "shots"}, true, {}, 1, "shots", {}, false},
      {{"--close-at-end"}, false, {}, {}, {}, {}, true},
      {{"--key-at", "350", "--frames", "900", "--trace", "w.csv", "--record", "dir"},
       false, {350}, 900, "dir", "w.csv", false},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLine line = Parse(c.arguments);
    // Stops the test here on failure, since the lines below read through `options`.
    ASSERT_TRUE(line.options.has_value()) << line.errorLine;
    EXPECT_EQ(line.exitStatus, 0);
    EXPECT_EQ(line.errorLine, "");
    const Options& options = *line.options;
    EXPECT_EQ(options.headless, c.headless);
    EXPECT_EQ(options.keyFrames, c.keyFrames);
    EXPECT_EQ(options.frameLimit, c.frameLimit);
    EXPECT_EQ(options.recordPath.has_value(), c.record.has_value());
    if (c.record) {
      EXPECT_EQ(options.recordPath->string(), *c.record);
    }
    EXPECT_EQ(options.tracePath.has_value(), c.trace.has_value());
    if (c.trace) {
      EXPECT_EQ(options.tracePath->string(), *c.trace);
    }
    EXPECT_EQ(options.closeAtEnd, c.closeAtEnd);
  }
}

TEST(CommandLine, RecordPathsChooseTheFormatByTheirExtension) {
  // Only the extension of the last path component counts, in either case: "a/b.c/intro.mp4" is an
  // MP4 in spite of the dot in its directory, and "intro.gif.d" is a directory because its
  // extension is .d. No extension, or .png, also means a directory of PNG pictures.
  const std::pair<std::string, RecordFormat> cases[] = {
      {"frames", RecordFormat::PngDirectory},  {"frames/", RecordFormat::PngDirectory},
      {"shots.png", RecordFormat::PngDirectory}, {"intro.gif", RecordFormat::Gif},
      {"INTRO.GIF", RecordFormat::Gif},        {"a/b.c/intro.mp4", RecordFormat::Mp4},
      {"intro.webm", RecordFormat::Webm},      {"intro.gif.d", RecordFormat::PngDirectory},
  };
  for (const auto& [path, format] : cases) {
    SCOPED_TRACE(path);
    const CommandLine line = Parse({"--headless", "--frames", "3", "--record", path});
    ASSERT_TRUE(line.options.has_value()) << line.errorLine;
    EXPECT_EQ(line.options->recordFormat, format);
    // The path is kept as typed, so "frames/" keeps its trailing slash.
    EXPECT_EQ(line.options->recordPath->string(), path);
  }
}

TEST(CommandLine, ScaleAndTheWindowFlags) {
  const CommandLine scaled = Parse({"--headless", "--frames", "3", "--scale", "8", "--record", "a.gif"});
  ASSERT_TRUE(scaled.options.has_value()) << scaled.errorLine;
  EXPECT_EQ(scaled.options->scale, 8);
  EXPECT_FALSE(scaled.options->integerScale);
  EXPECT_FALSE(scaled.options->syncToDisplay);

  // Without --headless, --scale is accepted with no --record; with --headless the same pair is
  // refused, as the rejected lines below show.
  const CommandLine window = Parse({"--integer-scale", "--sync-to-display", "--scale", "1"});
  ASSERT_TRUE(window.options.has_value()) << window.errorLine;
  EXPECT_TRUE(window.options->integerScale);
  EXPECT_TRUE(window.options->syncToDisplay);
  EXPECT_EQ(window.options->scale, 1);  // for Ctrl+F5 shots
  EXPECT_FALSE(window.options->recordPath.has_value());

  const CommandLine plain = Parse({});
  ASSERT_TRUE(plain.options.has_value());
  // The parser leaves an absent --scale empty instead of filling in a default, so later code can
  // tell whether it was given.
  EXPECT_FALSE(plain.options->scale.has_value());
}

struct BadCase {
  std::vector<std::string> arguments;
  std::string messagePart;  // the line must name the problem
};

// Each rejected line must give no options, the usage status, nothing for standard output, and one
// line of text that begins with the program's name and contains `messagePart`.
TEST(CommandLine, RejectsBadLinesWithOneLineAndStatus2) {
  const std::vector<BadCase> cases = {
      {{"--headless"}, "--headless needs --key-at or --frames"},
      {{"--headless", "--trace", "t.csv"}, "--headless needs --key-at or --frames"},
      {{"--frames", "0"}, "from 1 to"},
      {{"--frames", "abc"}, "whole number"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "2.5"}, "whole number"},
      {{"--key-at", "x"}, "whole number"},
      {{"--key-at", "-1"}, "--key-at"},
      {{"--frames"}, "--frames needs a value"},
      {{"--trace"}, "--trace needs a value"},
      {{"--key-at", "3", "--record"}, "--record needs a value"},
      {{"--headless", "--frames", "5", "--close-at-end"}, "--close-at-end"},
      {{"--colour"}, "--colour"},
      {{"extra"}, "extra"},
      {{"--scale", "0", "--record", "a.gif"}, "--scale"},
      {{"--scale", "9", "--record", "a.gif"}, "from 1 to 8"},
      {{"--scale", "two", "--record", "a.gif"}, "two"},
      {{"--headless", "--frames", "5", "--scale", "2"}, "--scale needs --record"},
      {{"--headless", "--frames", "5", "--integer-scale"}, "--integer-scale"},
      {{"--headless", "--frames", "5", "--sync-to-display"}, "--sync-to-display"},
      {{"--headless", "--frames", "5", "--trace", "-"}, "--trace - would write to standard output"},
      {{"--headless", "--frames", "5", "--record", "-"}, "--record - would write to standard output"},
      {{"--trace", "-"}, "give a file"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLine line = Parse(c.arguments);
    EXPECT_FALSE(line.options.has_value());
    EXPECT_EQ(line.exitStatus, UsageExitStatus);
    EXPECT_EQ(line.standardOutput, "");
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(line.errorLine.rfind("bbsad: ", 0), 0u) << line.errorLine;
    EXPECT_EQ(line.errorLine.find('\n'), std::string::npos) << line.errorLine;
    EXPECT_NE(line.errorLine.find(c.messagePart), std::string::npos) << line.errorLine;
  }
}

// The whole line for each kind of mistake: what is wrong, named as the user
// typed it.
TEST(CommandLine, MessagesSayWhatIsWrong) {
  const std::string Hint = " (see bbsad --help)";
  const std::string Frames = "from 1 to 1000000000000";
  // The large numbers test overflow as well as the limit. 18446744073709551616 is 2 to the 64th:
  // wrapped to 64 bits it would become 0, which --key-at accepts, so it must be refused before it
  // can wrap. 1000000000001 fits in 64 bits and is one past the limit. A second value is refused
  // even when it equals the first, and an empty number is reported as a bad number, not as a
  // missing value.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      // A single-value option given twice: refused, both values named.
      {{"--record", "a.gif", "--record", "b.gif"},
       "--record is given twice ('a.gif', then 'b.gif'): give it once"},
      {{"--headless", "--frames", "3", "--frames=4"},
       "--frames is given twice ('3', then '4'): give it once"},
      {{"--trace", "a.csv", "--scale", "2", "--trace", "a.csv"},
       "--trace is given twice ('a.csv', then 'a.csv'): give it once"},
      {{"--scale", "2", "--record", "x", "--scale", "2"},
       "--scale is given twice ('2', then '2'): give it once"},
      {{"--present-log", "p.csv", "--present-log", "q.csv"},
       "--present-log is given twice ('p.csv', then 'q.csv'): give it once"},
      // Numbers out of range name the range.
      {{"--frames", "99999999999999999999"},
       "--frames: expects a whole number " + Frames + ", not '99999999999999999999'"},
      {{"--frames", "1000000000001"}, "--frames: expects a whole number " + Frames + ", not '1000000000001'"},
      {{"--frames", "0"}, "--frames: expects a whole number " + Frames + ", not '0'"},
      {{"--frames", "+5"}, "--frames: expects a whole number " + Frames + ", not '+5'"},
      {{"--key-at", "18446744073709551616"},
       "--key-at: expects a whole number from 0 to 1000000000000, not '18446744073709551616'"},
      {{"--scale", "9"}, "--scale: expects a whole number from 1 to 8, not '9'"},
      // Empty paths, given apart or with `=`.
      {{"--record", ""}, "--record: an empty path"},
      {{"--trace="}, "--trace: an empty path"},
      {{"--trace=", "--frames", "3"}, "--trace: an empty path"},
      {{"--present-log", ""}, "--present-log: an empty path"},
      // No value at all.
      {{"--frames"}, "--frames needs a value"},
      {{"--frames="}, "--frames: expects a whole number " + Frames + ", not ''"},
      {{"--record", "a.gif", "--trace"}, "--trace needs a value"},
  };
  for (const auto& [arguments, problem] : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const CommandLine line = Parse(arguments);
    EXPECT_FALSE(line.options.has_value());
    EXPECT_EQ(line.exitStatus, UsageExitStatus);
    // Compares the entire line, so any change to a message's wording has to be made here too.
    EXPECT_EQ(line.errorLine, "bbsad: " + problem + Hint);
  }
}

TEST(CommandLine, RepeatableOptionsAndFlagsMayBeRepeated) {
  const CommandLine line =
      Parse({"--headless", "--key-at", "5", "--key-at", "5", "--key-at", "2", "--headless"});
  ASSERT_TRUE(line.options.has_value()) << line.errorLine;
  // The list is sorted but keeps duplicates, so the two 5s stay separate entries.
  EXPECT_EQ(line.options->keyFrames, (std::vector<uint64_t>{2, 5, 5}));
  EXPECT_TRUE(line.options->headless);
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithStatus0) {
  const CommandLine version = Parse({"--version"});
  EXPECT_FALSE(version.options.has_value());
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.standardOutput, "bbsad 1.0.0\n");

  for (const std::string flag : {"--help", "-h"}) {
    // --headless alone is an error, as it needs --key-at or --frames. Help must still win here, so
    // that rule may not be applied before the help flag has been seen.
    const CommandLine help = Parse({"--headless", flag});
    EXPECT_FALSE(help.options.has_value());
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.standardOutput, HelpText());
    EXPECT_EQ(help.errorLine, "");
  }
}

TEST(CommandLine, HelpNamesEveryOptionWithAnExample) {
  const std::string& help = HelpText();
  for (const std::string option :
       {"--headless", "--key-at", "--frames", "--record", "--trace", "--close-at-end", "--help",
        "--version", "--scale", "--integer-scale", "--sync-to-display"}) {
    // The added space makes the option stand as a whole word with something after it, not as the
    // start of a longer name.
    EXPECT_NE(help.find(option + " "), std::string::npos) << option;
  }
  for (const std::string example :
       {"bbsad --key-at 350", "--frames 140", "--record frames", "--trace show.csv",
        "bbsad --close-at-end", "--record intro.gif", "--record intro.mp4", "--scale 1",
        "bbsad --integer-scale", "bbsad --sync-to-display", "F11", "Alt+Enter", "Ctrl+F5"}) {
    EXPECT_NE(help.find(example), std::string::npos) << example;
  }
  // --present-log is an option the parser knows, as the messages above show, but the help text
  // must leave it out.
  EXPECT_EQ(help.find("--present-log"), std::string::npos);
}

}  // namespace
}  // namespace app
