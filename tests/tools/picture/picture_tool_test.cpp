// bbsad-picture's own options as a sysop types them: where the picture goes,
// colours, dithering, the DOS room, the preview; wrong combinations are one
// line and exit status 2; the block and the preview are written together or
// not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/tools/picture_files.h"
#include "tests/tools/tool_run.h"
#include "tools/picture/decoder.h"
#include "tools/picture/preview.h"
#include "tools/picture/read/readers.h"

namespace {

namespace fs = std::filesystem;
using tools::Bytes;

// Tests here run the picture tool with command-line arguments and compare its exit status, both
// output streams and the files it leaves. Before a test, SetUp makes a new temporary folder
// holding in, out and log, and puts a JPEG photo into in; TearDown deletes it all. Input writes a
// file and returns its path, while Output just names a path for the tool to create. Inputs and
// logs are kept away from out, so Outputs lists what was written there and nothing else.
class PictureTool : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bbsad-picture-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so root_ can be set only after this call
    // has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* folder : {"in", "out", "log"}) {
      fs::create_directory(root_ / folder);
    }
    photo_ = Input("photo.jpg", test::JpegOf(test::PhotoLikePicture(800, 600, 4), test::JpegKind::Baseline));
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Input(const std::string& name, const Bytes& bytes) {
    fs::path path = root_ / "in" / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // tool gets the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::string Output(const std::string& name) { return (root_ / "out" / name).string(); }
  test::ToolRun Run(std::vector<std::string> arguments) {
    return test::RunTool(test::PictureTool, arguments, (root_ / "log").string());
  }
  std::set<std::string> Outputs() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "out")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The account after "PATH: ", checked to be the one line on stdout.
  std::string Account(const test::ToolRun& run, const std::string& input) {
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The code
    // below therefore still runs after a failed check.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(input + ": ", 0), 0u) << run.out;
    // The first newline must be the last character. For empty output both sides wrap to npos and
    // agree, so it is the check above that fails then.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    // The 3 is the colon, the space and the final newline. With a 10-character path and 50
    // characters of output this takes 37 from position 12. The size test keeps substr from
    // throwing on shorter output.
    return run.out.size() > input.size() + 3 ? run.out.substr(input.size() + 2, run.out.size() - input.size() - 3)
                                             : "";
  }

  fs::path root_;
  std::string photo_;
};

TEST_F(PictureTool, WritesTheBlockAndThePreviewOfIt) {
  for (bool band : {false, true}) {
    std::vector<std::string> arguments = {photo_, Output("logo.blk"), "--preview", Output("logo.png")};
    if (band) {
      arguments.push_back("--preview-band");
    }
    std::string account = Account(Run(arguments), photo_);
    // The height goes to the 172 rows above the text band: 800 * 172 / 600 is 229, and (640 - 229)
    // / 2 puts the left edge at 205.
    EXPECT_EQ(account.rfind("800 x 600 scaled to 229 x 172 at 205,0, above the text, ", 0), 0u) << account;
    EXPECT_EQ(Outputs(), (std::set<std::string>{"logo.blk", "logo.png"}));
    Bytes block = Read(Output("logo.blk"));
    ASSERT_TRUE(tools::DecodePictureBlock(block).ok());
    // The expected preview is computed from the block just read back, not from the photo, so the
    // two files must agree byte for byte.
    EXPECT_EQ(Read(Output("logo.png")), tools::PreviewOfBlock(block, band).value());
  }
}

TEST_F(PictureTool, OptionsReachTheImport) {
  std::string small = Input("small.png", test::RgbaPngOf(test::FlatLogoPicture(100, 50), false));
  struct Case {
    std::vector<std::string> options;
    std::string input;
    std::string begins;    // the account's start
    std::string contains;  // and something further in it
  };
  for (const Case& c : {
           // Unplaced, the 100 x 50 picture is centred on the full screen: (640 - 100) / 2 = 270
           // and (200 - 50) / 2 = 75. At -30,0 its left 30 columns fall off, which leaves 70 x 50
           // at 0,0.
           Case{{"--no-scale", "--at", "10,20"}, small, "100 x 50 unscaled, 100 x 50 of it at 10,20, ", ""},
           Case{{"--no-scale", "--at=-30,0"}, small, "100 x 50 unscaled, 70 x 50 of it at 0,0, ", ""},
           Case{{"--no-scale"}, small, "100 x 50 unscaled, 100 x 50 of it at 270,75, ", ""},
           Case{{"--fill"}, photo_, "800 x 600 scaled and cropped to 640 x 172 at 0,0, above the text, ", ""},
           Case{{"--under-text"}, photo_, "800 x 600 scaled to 267 x 200 at 186,0, under the text (its band cleared)", ""},
           Case{{"--colours", "5"}, photo_, "800 x 600 scaled to 229 x 172 at 205,0, above the text, 5 colours, ", ""},
           Case{{"--dither", "--colours", "40"}, photo_, "", ", 40 colours, dithered, "},
           Case{{"--dos-room", "30000"}, photo_, "", " left in BBSAD.COM"},
       }) {
    std::vector<std::string> arguments = {c.input, Output("logo.blk")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    std::string account = Account(Run(arguments), c.input);
    EXPECT_EQ(account.rfind(c.begins, 0), 0u) << c.options[0] << ": " << account;
    EXPECT_NE(account.find(c.contains), std::string::npos) << c.options[0] << ": " << account;
  }
}

TEST_F(PictureTool, WrongOptionsAreOneLineAndWriteNothing) {
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"--fill", "--no-scale"},
           {"--at", "1,2"},
           {"--no-scale", "--at", "left"},
           {"--no-scale", "--at", "1,2,3"},
           {"--colours", "0"},
           {"--colours", "249"},
           {"--colours", "many"},
           {"--dos-room", "0"},
           {"--dos-room", "-5"},
           {"--preview-band"},
           {"--preview", "OUT"},
       }) {
    std::vector<std::string> arguments = {photo_, Output("logo.blk")};
    for (const std::string& option : options) {
      // OUT becomes the block's own path, so that case asks for the block and the preview in one
      // file.
      arguments.push_back(option == "OUT" ? Output("logo.blk") : option);
    }
    test::ToolRun run = Run(arguments);
    EXPECT_EQ(run.status, 2) << options[0];
    EXPECT_EQ(run.err.rfind("bbsad-picture: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
    // All cases share one out folder, so a file left behind by any of them shows here.
    EXPECT_EQ(Outputs(), std::set<std::string>{}) << options[0];
  }
}

TEST_F(PictureTool, TheBlockAndThePreviewComeTogetherOrNotAtAll) {
  // A picture that does not fit: neither file.
  test::ToolRun refused =
      Run({photo_, Output("logo.blk"), "--preview", Output("logo.png"), "--dos-room", "3000"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(Outputs(), std::set<std::string>{});
  // A preview that cannot be written: no block either.
  fs::create_directory(root_ / "out" / "taken.png");
  // A folder already has the preview's name, so opening it for writing fails. It stays in the
  // listing below because the test made it, not the tool.
  test::ToolRun unwritable = Run({photo_, Output("logo.blk"), "--preview", Output("taken.png")});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, Output("taken.png") + ": cannot write: Is a directory\n");
  EXPECT_EQ(Outputs(), std::set<std::string>{"taken.png"});
}

}  // namespace
