// bbsad-endscreen as a sysop runs it: the part of the art chosen with --rows
// and --columns, iCE colours asked for with --ice and written out with
// --ice-flag, the preview PNG, the notes on standard error, and outputs that
// appear all together or not at all.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/art/art_editor.h"
#include "tests/tools/sample_content.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tools::Bytes;
using test::EndScreenTool;

// Runs the built tool on files written into a fresh temporary folder and judges it from outside,
// by exit status, standard error and the bytes of its outputs. EndScreenCommand makes the folders
// before a test and removes them afterwards. Within a test, Input saves a file and returns its
// path, Output only names one, and Run passes such paths to the tool; Read and DecodePng then
// bring the results back for comparison.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Dots lie row by row, three bytes each, with no gap between rows; At needs x below width and y
// below height. In a picture 720 wide, dot (8, 1) starts at byte 3 * 728 = 2184.
struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> dots;
  std::array<uint8_t, 3> At(int x, int y) const {
    size_t at = static_cast<size_t>(3 * (width * y + x));
    return {dots[at], dots[at + 1], dots[at + 2]};
  }
};

// ADD_FAILURE is used because a fatal assertion cannot return a value. If the header cannot be
// read, the width stays 0, so the caller's check of it ends the test before At indexes the empty
// dots.
Rgb DecodePng(const Bytes& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Rgb rgb;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return rgb;
  }
  // The format must be set before PNG_IMAGE_SIZE, which counts bytes by it: at three a dot, 720 by
  // 400 needs 864000.
  image.format = PNG_FORMAT_RGB;
  rgb.width = static_cast<int>(image.width);
  rgb.height = static_cast<int>(image.height);
  rgb.dots.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.dots.data(), 0, nullptr)) {
    ADD_FAILURE() << "unreadable PNG: " << image.message;
  }
  return rgb;
}

class EndScreenCommand : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bbsad-endscreen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* folder : {"in", "out", "log"}) {
      fs::create_directory(root_ / folder);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Input(const std::string& name, const Bytes& bytes) {
    fs::path path = root_ / "in" / name;
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path reaches the tool.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::string Output(const std::string& name) { return (root_ / "out" / name).string(); }
  test::ToolRun Run(const std::vector<std::string>& arguments) {
    return test::RunTool(EndScreenTool, arguments, (root_ / "log").string());
  }
  std::vector<std::string> OutputFolder() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "out")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static Bytes Read(const std::string& path) {
    // A missing file reads as empty bytes, so an output that was never written shows up as a
    // mismatch.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path root_;
};

TEST_F(EndScreenCommand, RowsAndColumnsChooseThePartShownAndTheNotesSaySo) {
  test::Drawing art = test::SampleArt(160, 60, false);
  test::SauceFields sauce;
  // SAUCE data type 5 is binary text, whose file type holds half the width: 80 means 160 columns.
  sauce.dataType = 5;
  sauce.fileType = 80;
  std::string input = Input("tall.bin", test::WithSauce(test::SaveBin(art), sauce));
  test::ToolRun run = Run({input, Output("screen.bin"), "--rows", "30", "--columns", "80"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read(Output("screen.bin")), test::ScreenOf(art, 30, 80));
  // Rows 30..51 are the 22 that fit above the three blank ones. The whole text is compared, so the
  // order of the two notes counts too.
  EXPECT_EQ(run.err, input + ": the art is 160 columns wide: the screen shows columns 80..159 (--columns N chooses "
                             "the first)\n" +
                         input + ": the art has 60 rows: the screen shows rows 30..51 (--rows N chooses the first) "
                                 "and keeps rows 22..24 blank for the DOS prompt\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(EndScreenCommand, WrapAndReplaceAreChosenByHand) {
  // Art for today's terminals: a full row, then CR LF, then a UTF-8 dash.
  std::string input = Input("modern.ans", BytesOf(std::string(80, '=') + "\r\nA\xe2\x80\x94"));
  struct Case {
    std::vector<std::string> more;
    // The 80th '=' fills row 0. Deferred wrap keeps the cursor on that row until another character
    // comes, so CR LF leads to row 1; immediate wrap has already moved to row 1, so CR LF leads to
    // row 2.
    int rowOfA;
  };
  for (const Case& c : {Case{{"--replace"}, 1}, Case{{"--replace", "--wrap", "deferred"}, 1},
                        Case{{"--replace", "--wrap", "immediate"}, 2}}) {
    std::vector<std::string> arguments = {input, Output("screen.bin")};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    test::ToolRun run = Run(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes expected = test::BlankEndScreen();
    for (int column = 0; column < 80; ++column) test::PutCell(expected, 0, column, '=', 7);
    test::PutCell(expected, c.rowOfA, 0, 'A', 7);
    test::PutCell(expected, c.rowOfA, 1, '-', 7);
    EXPECT_EQ(Read(Output("screen.bin")), expected) << c.more.size();
    EXPECT_NE(run.err.find("replaced 1 character that code page 437 lacks by the nearest forms: U+2014 by 2Dh"),
              std::string::npos)
        << run.err;
    // Only the first case has a single extra argument: the note is due when the wrap was left to
    // the tool, and must be absent when --wrap named it.
    EXPECT_EQ(run.err.find("deferred wrap") != std::string::npos, c.more.size() == 1) << run.err;
  }
  test::ToolRun refused = Run({input, Output("screen.bin"), "--wrap", "sideways"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--wrap"), std::string::npos) << refused.err;
}

TEST_F(EndScreenCommand, TheIceFlagFileSaysWhatBitSevenMeans) {
  test::Drawing art = test::SampleArt(80, 22, true);
  std::string plain = Input("plain.ans", test::SaveAnsi(art));
  test::SauceFields iceSauce;
  // Bit 0 of the SAUCE flags asks for iCE colours, so the third case needs no --ice.
  iceSauce.tFlags = 0x01;
  std::string flagged = Input("flagged.ans", test::WithSauce(test::SaveAnsi(art), iceSauce));
  struct Case {
    std::string input;
    std::vector<std::string> more;
    uint8_t flag;
  };
  for (const Case& c : {Case{plain, {}, 0x00}, Case{plain, {"--ice"}, 0x01}, Case{flagged, {}, 0x01}}) {
    std::vector<std::string> arguments = {c.input, Output("screen.bin"), "--ice-flag", Output("screen.ice")};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    test::ToolRun run = Run(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read(Output("screen.bin")), test::ScreenOf(art)) << "the cells do not depend on it";
    EXPECT_EQ(Read(Output("screen.ice")), Bytes{c.flag}) << c.input << (c.more.empty() ? "" : " --ice");
  }
}

TEST_F(EndScreenCommand, ThePreviewShowsTheScreenAsTheWindowDoes) {
  Bytes screen = test::SampleEndScreen();
  // The background bits of CEh are 1100b. Blinking uses the low three, giving colour 4, red; iCE
  // uses all four, giving colour 12, bright red.
  test::PutCell(screen, 0, 0, 'A', 0xCE);  // yellow on red, bit 7 set
  std::string input = Input("screen.bin", screen);
  std::array<uint8_t, 3> red = {0xAA, 0x00, 0x00};
  std::array<uint8_t, 3> brightRed = {0xFF, 0x55, 0x55};
  std::array<uint8_t, 3> white = {0xFF, 0xFF, 0xFF};
  for (bool ice : {false, true}) {
    std::vector<std::string> arguments = {input, Output("screen.bin"), "--preview", Output("screen.png")};
    if (ice) arguments.push_back("--ice");
    test::ToolRun run = Run(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    Rgb preview = DecodePng(Read(Output("screen.png")));
    ASSERT_EQ(preview.width, 720);
    ASSERT_EQ(preview.height, 400);
    // The ninth column of 'A' is background: bit 7 blinks (and shows lit in
    // the preview) or brightens it.
    EXPECT_EQ(preview.At(8, 0), ice ? brightRed : red) << (ice ? "iCE" : "blink");
    // The cursor: scan lines 13 and 14 of cell (22, 0), where the mode 03h
    // set's CRTC 0Ah/0Bh put it, in its white foreground.
    EXPECT_EQ(preview.At(0, 22 * 16 + 13), white);
    EXPECT_EQ(preview.At(8, 22 * 16 + 14), white);
    EXPECT_EQ(preview.At(0, 22 * 16 + 12), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(preview.At(0, 22 * 16 + 15), (std::array<uint8_t, 3>{0, 0, 0}));
  }
}

TEST_F(EndScreenCommand, OutputsAppearTogetherOrNotAtAll) {
  std::string input = Input("screen.bin", test::SampleEndScreen());
  // A folder already standing at the preview's path makes that one output fail, although the two
  // named before it could be written.
  fs::create_directory(root_ / "out" / "taken.png");
  test::ToolRun run = Run({input, Output("screen.bin"), "--ice-flag", Output("screen.ice"), "--preview",
                           Output("taken.png")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Output("taken.png") + ": cannot write: Is a directory\n");
  EXPECT_EQ(OutputFolder(), std::vector<std::string>{"taken.png"}) << "no screen, no flag, no temporary";
}

TEST_F(EndScreenCommand, BadOptionValuesAreOneUsageLine) {
  std::string input = Input("screen.bin", test::SampleEndScreen());
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{"--rows", "-1"}, {"--rows", "many"}, {"--columns", "-3"}, {"--preview"}}) {
    std::vector<std::string> arguments = {input, Output("screen.bin")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    test::ToolRun run = Run(arguments);
    EXPECT_EQ(run.status, 2) << extra[0];
    EXPECT_EQ(run.err.rfind("bbsad-endscreen: ", 0), 0u) << run.err;
    // The first newline must also be the last character. Empty text would give npos on both sides
    // here, so it is the prefix check above that catches it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
  // The input has rows 0..24, so 25 is the first value out of range. It is a well-formed number
  // that only the art can refute, hence status 1 and not the usage status 2.
  test::ToolRun past = Run({input, Output("screen.bin"), "--rows", "25"});
  EXPECT_EQ(past.status, 1);
  EXPECT_EQ(past.err, input + ": --rows 25 is past the art's last row 24 (rows count from 0)\n");
  EXPECT_EQ(OutputFolder(), std::vector<std::string>{});
}

}  // namespace
