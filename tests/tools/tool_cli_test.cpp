// The four executables as a build runs them: one line on standard error and
// no output (not even a temporary) on any problem; the output on success.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/default_imports.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tests/tools/tool_run.h"
#include "tools/common/embed.h"

namespace {

// The tool must print the compiler's rule unchanged after the path and place, so this has to stay
// the same as the text expected in the tests of the pages compiler.
const std::string NotOnPages = " is not a character of the pages (printable ASCII 20h..7Eh, or code page 437 80h..FFh)";

namespace fs = std::filesystem;
using tools::Bytes;

using test::EmbedTool;
using test::EndScreenTool;
using test::PagesTool;
using test::PictureTool;

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A third of the file still begins with the PNG signature, so the tool knows the format and must
// report an early end, not an unknown kind of file.
Bytes CutLogo() {
  Bytes png = test::PngOfPicture(test::SamplePicture());
  png.resize(png.size() / 3);
  return png;
}

// `number` counts from 1, like the places in the messages. The other 20 lines are valid, so the
// given line is the only reason for a refusal; a number outside 1..21 would leave it out without a
// word.
std::string PagesWithLine(int number, const std::string& line) {
  std::string text;
  for (int i = 1; i <= 21; ++i) {
    text += (i == number ? line : "line") + "\n";
  }
  return text;
}

// A scratch tree per test: in/ for inputs, out/ for outputs, log/ for the
// tools' standard output and error.
class ToolCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bbsad-tools-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs the string's own writable
    // buffer, and `pattern` holds the real path only after the call. A new folder for each test
    // lets tests run side by side.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* folder : {"in", "out", "log"}) {
      fs::create_directory(root_ / folder);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes the bytes unchanged and returns the path to pass to a tool. The stream is a temporary
  // that closes at the end of its statement, so the file is complete before a tool is started.
  std::string Input(const std::string& name, const Bytes& bytes) {
    fs::path path = root_ / "in" / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  // Only forms the path. Nothing is created, so whatever OutputFolder finds there was made by a
  // tool or by the test itself.
  std::string Output(const std::string& name) { return (root_ / "out" / name).string(); }
  // The captured streams go to log/, outside out/, so they never count as output. Each run writes
  // over those of the run before.
  test::ToolRun Run(const std::string& tool, const std::vector<std::string>& arguments) {
    return test::RunTool(tool, arguments, (root_ / "log").string());
  }
  // Goes into subfolders as well, so a temporary left at any depth shows up. The order of a
  // directory listing is not fixed; the tests compare with at most one name, and a longer list
  // would need sorting.
  std::vector<std::string> OutputFolder() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_ / "out")) {
      names.push_back(fs::relative(entry.path(), root_ / "out").string());
    }
    return names;
  }
  // A file that cannot be opened reads as empty, so a test that needs the file to exist must also
  // check the status or the folder.
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path root_;
};

// `file` is part of the case and not just a label: the end screen tool goes by the extension, so
// the same bytes can be taken under one name and refused under another.
struct BadInput {
  std::string name;
  std::string tool;
  std::string file;
  Bytes bytes;
  std::string message;  // after "PATH"
};

// Test names say what a case is; the bytes would say nothing.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ToolRefusals : public ToolCommandLine, public testing::WithParamInterface<BadInput> {};

TEST_P(ToolRefusals, OneLineOnStandardErrorAndNoOutput) {
  const BadInput& c = GetParam();
  std::string input = Input(c.file, c.bytes);
  test::ToolRun run = Run(c.tool, {input, Output("result")});
  // Status 1 means that the input or output was at fault; mistakes on the command line give 2, as
  // the tests further down check.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, input + c.message + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(OutputFolder(), std::vector<std::string>{}) << "no output and no temporary";
}

// 4080 bytes are 25.5 rows of 160, hence the refusal of half rows. The control code in
// PagesControlCode follows the 11 characters of "Open 24 h a", so it is in column 12. Its literal
// is split before "day" because the hex escape would otherwise take "da" as further digits.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolRefusals,
    testing::Values(
        BadInput{"PictureCutShort", PictureTool, "logo.png", CutLogo(),
                 ": not a readable PNG file: the file ends early"},
        BadInput{"PictureNotAPicture", PictureTool, "logo.png", BytesOf("text"),
                 ": is not a PNG, JPEG, GIF, BMP or WebP file"},
        BadInput{"PagesLineTooLong", PagesTool, "pages.txt", BytesOf(PagesWithLine(4, std::string(41, 'm'))),
                 ":4:41: line has 41 characters, at most 40"},
        BadInput{"PagesControlCode", PagesTool, "pages.txt", BytesOf(PagesWithLine(7, "Open 24 h a\x01" "day")),
                 ":7:12: character 01h" + NotOnPages},
        BadInput{"EndScreenBinOfHalfRows", EndScreenTool, "screen.bin", Bytes(4080, 0x07),
                 ": holds 4080 bytes of cells, not whole rows of 80 cells (160 bytes: character and attribute "
                 "each); save the art again as .BIN (with a SAUCE record if it is not 80 columns wide)"},
        BadInput{"EndScreenCellsNamedAns", EndScreenTool, "screen.ans", Bytes(4000, 0x07),
                 ": 4000 of its 4000 bytes of text are control codes (01h..1Fh), which text art has one now and "
                 "then: this is cells or binary data, not ANSI or ASCII art; a .BIN end screen must be named .bin"},
        BadInput{"EndScreenOtherExtension", EndScreenTool, "screen.txt", test::SampleEndScreen(),
                 ": is neither a .bin nor an .ans file and has no SAUCE record that says what it is; name it "
                 ".ans (ANSI or ASCII art) or .bin (cells)"},
        BadInput{"EmbedEmpty", EmbedTool, "empty.blk", Bytes{}, ": is empty, there is nothing to embed"}),
    [](const auto& tested) { return tested.param.name; });

// The picture is compared with the block that test::BuildPictureBlock makes from the same PNG, so
// this checks that the executable delivers it whole, not that the block is right.
TEST_F(ToolCommandLine, EachToolWritesItsOutput) {
  Bytes logo = test::PngOfPicture(test::SamplePicture());
  struct Good {
    std::string tool;
    std::string input;
    Bytes expected;
  };
  Bytes ans = test::BlankEndScreen();
  // The ANSI art sets bold (1) and red (31), which make bright red on black, 0Ch. The "A" goes in
  // the first cell and the rest of the screen stays blank.
  test::PutCell(ans, 0, 0, 'A', 0x0C);
  for (const Good& good : {
           Good{PictureTool, Input("logo.png", logo), test::BuildPictureBlock(logo).value()},
           Good{PagesTool, Input("pages.txt", BytesOf(test::SamplePagesText())), test::SamplePagesBytes()},
           Good{EndScreenTool, Input("screen.BIN", test::SampleEndScreen()), test::SampleEndScreen()},
           Good{EndScreenTool, Input("screen.ans", BytesOf("\x1b[1;31mA")), ans},
           Good{EmbedTool, Input("three.blk", {1, 2, 255}), BytesOf("0x01, 0x02, 0xff,\n")},
       }) {
    std::string output = Output("result");
    // The tools share one output name, so the last result is removed first; otherwise a tool that
    // wrote nothing could be judged by its predecessor's file. Removing a file that is not there
    // is no error.
    fs::remove(output);
    test::ToolRun run = Run(good.tool, {good.input, output});
    EXPECT_EQ(run.status, 0) << good.tool << ": " << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Read(output), good.expected) << good.tool;
    EXPECT_EQ(OutputFolder(), std::vector<std::string>{"result"}) << "no temporary left";
  }
}

TEST_F(ToolCommandLine, AGoodRunReplacesAnOldOutputABadOneKeepsIt) {
  std::string output = Output("pages.bin");
  std::ofstream(output) << "old";
  // The bad run comes first, while the old file is in place: a tool that opened its output before
  // checking its input would have emptied it by now.
  test::ToolRun bad = Run(PagesTool, {Input("bad.txt", BytesOf("one\x01tab\n")), output});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(Read(output), BytesOf("old"));
  test::ToolRun good = Run(PagesTool, {Input("good.txt", BytesOf(test::SamplePagesText())), output});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(Read(output), test::SamplePagesBytes());
  // The new file takes the old one's name, with no temporary or backup left beside it.
  EXPECT_EQ(OutputFolder(), std::vector<std::string>{"pages.bin"});
}

// A folder is tried as well as a missing file because on Linux a folder can be opened for reading
// and fails only at the read itself, so the two take different ways to the same form of message.
TEST_F(ToolCommandLine, UnreadableInputIsOneLine) {
  std::string missing = (root_ / "in" / "nothing.txt").string();
  std::string folder = (root_ / "in").string();
  for (auto [input, reason] : {std::pair{missing, std::string("No such file or directory")},
                               std::pair{folder, std::string("Is a directory")}}) {
    test::ToolRun run = Run(PagesTool, {input, Output("pages.bin")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, input + ": cannot read: " + reason + "\n");
    EXPECT_EQ(OutputFolder(), std::vector<std::string>{});
  }
}

TEST_F(ToolCommandLine, UnwritableOutputIsOneLineAndLeavesNoTemporary) {
  std::string input = Input("pages.txt", BytesOf(test::SamplePagesText()));
  // A folder stands where the second case wants its file. It is also the one name that out/ may
  // hold afterwards: the tool must not create "missing" for the first case, nor leave a temporary
  // in "taken".
  fs::create_directory(root_ / "out" / "taken");
  struct Case {
    std::string output;
    std::string reason;
  };
  for (const Case& c : {Case{Output("missing/pages.bin"), "No such file or directory"},
                        Case{Output("taken"), "Is a directory"}}) {
    test::ToolRun run = Run(PagesTool, {input, c.output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.output + ": cannot write: " + c.reason + "\n");
    EXPECT_EQ(OutputFolder(), std::vector<std::string>{"taken"});
  }
}

// Help is a success and goes to standard output. Wrong arguments give status 2 and one line on
// standard error that starts with the tool's file name.
TEST_F(ToolCommandLine, HelpAndWrongArguments) {
  for (const std::string& tool : {PictureTool, PagesTool, EndScreenTool, EmbedTool}) {
    test::ToolRun help = Run(tool, {"--help"});
    EXPECT_EQ(help.status, 0) << tool;
    EXPECT_NE(help.out.find("IN"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("OUT"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"a"}, {"a", "b", "c"}, {"--frobnicate", "a", "b"}}) {
      test::ToolRun run = Run(tool, arguments);
      EXPECT_EQ(run.status, 2) << tool << " with " << arguments.size() << " arguments";
      std::string name = fs::path(tool).filename().string();
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix.
      EXPECT_EQ(run.err.rfind(name + ": ", 0), 0u) << run.err;
      // The first newline must be the last character. An empty text would pass here, since both
      // sides would be npos, so it is the prefix check above that demands a message.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
  }
  EXPECT_EQ(OutputFolder(), std::vector<std::string>{});
}

// The whole line of each command-line mistake, the same in every tool.
TEST_F(ToolCommandLine, CommandLineMessagesSayWhatIsWrong) {
  // One pages file serves all four tools, though it is no picture or end screen: these mistakes
  // must be found before the input's content is looked at, or the status would be 1.
  const std::string input = Input("pages.txt", BytesOf(test::SamplePagesText()));
  const std::string output = Output("result");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"", output}, "IN: an empty path"},
      {{input, ""}, "OUT: an empty path"},
      {{}, "IN is required"},
      {{input}, "OUT is required"},
      {{input, output, "extra"}, "The following argument was not expected: extra"},
      {{"--frobnicate", input, output}, "The following argument was not expected: --frobnicate"},
  };
  for (const std::string& tool : {PictureTool, PagesTool, EndScreenTool, EmbedTool}) {
    const std::string name = fs::path(tool).filename().string();
    for (const auto& [arguments, problem] : cases) {
      // Names the tool and arguments in a failure, which the loops would otherwise leave unknown.
      SCOPED_TRACE(name + " " + testing::PrintToString(arguments));
      test::ToolRun run = Run(tool, arguments);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, name + ": " + problem + " (see --help)\n");
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_EQ(OutputFolder(), std::vector<std::string>{});
}

// The tools' own options keep the same rules: given once, numbers in their
// range, no empty paths.
TEST_F(ToolCommandLine, OptionMessagesSayWhatIsWrong) {
  // Both inputs are valid, so the option is the only thing wrong in each case.
  const std::string logo = Input("logo.png", test::PngOfPicture(test::SamplePicture()));
  const std::string screen = Input("screen.bin", test::SampleEndScreen());
  const std::string output = Output("result");
  struct Case {
    std::string tool;
    std::string input;
    std::vector<std::string> options;
    std::string problem;
  };
  // The numbers stand just outside their ranges (249 over 248, 65537 over 65536, -1 under 0), and
  // 99999999999 does not fit in 32 bits either. "--dos-room=" has an empty value, reported as '':
  // the "--dither" after it must not be taken as the number. "-1" must be read as the value of
  // --rows and not as an option.
  const Case cases[] = {
      {PictureTool, logo, {"--colours", "16", "--colours", "32"}, "--colours is given twice ('16', then '32'): give it once"},
      {PictureTool, logo, {"--colours", "249"}, "--colours: expects a whole number from 1 to 248, not '249'"},
      {PictureTool, logo, {"--dos-room", "65537"}, "--dos-room: expects a whole number from 1 to 65536, not '65537'"},
      {PictureTool, logo, {"--dos-room=", "--dither"}, "--dos-room: expects a whole number from 1 to 65536, not ''"},
      {PictureTool, logo, {"--preview", ""}, "--preview: an empty path"},
      {PictureTool, logo, {"--preview", "a.png", "--preview", "b.png"},
       "--preview is given twice ('a.png', then 'b.png'): give it once"},
      {EndScreenTool, screen, {"--rows", "3", "--rows", "4"}, "--rows is given twice ('3', then '4'): give it once"},
      {EndScreenTool, screen, {"--columns", "99999999999"},
       "--columns: expects a whole number from 0 to 4194304, not '99999999999'"},
      {EndScreenTool, screen, {"--rows", "-1"}, "--rows: expects a whole number from 0 to 4194304, not '-1'"},
      {EndScreenTool, screen, {"--ice-flag="}, "--ice-flag: an empty path"},
      {EndScreenTool, screen, {"--preview", ""}, "--preview: an empty path"},
  };
  for (const Case& c : cases) {
    const std::string name = fs::path(c.tool).filename().string();
    SCOPED_TRACE(name + " " + testing::PrintToString(c.options));
    // The two paths go first and the options after them, so the tools must accept options behind
    // IN and OUT.
    std::vector<std::string> arguments = {c.input, output};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    test::ToolRun run = Run(c.tool, arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, name + ": " + c.problem + " (see --help)\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(OutputFolder(), std::vector<std::string>{});
}

}  // namespace
