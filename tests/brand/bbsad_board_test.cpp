// bbsad with a board's own content: the trace and the recordings show it,
// a board file gives the same run as its three files, and a bad file ends
// the run with the tool's line before any window opens.
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"
#include "tests/brand/team_board.h"
#include "tests/tools/default_imports.h"
#include "tools/board/board_file.h"
#include "tools/art/end_screen.h"
#include "tools/picture/import.h"
#include "tools/pages/text_pages.h"

namespace {

namespace fs = std::filesystem;
using tools::Bytes;

// Runs the bbsad program as a child process on board content in a temporary directory and compares
// what each run leaves behind. The fixture writes the content before a test, Files() turns it into
// options, and Trace() makes a headless run and returns its trace as lines. Tests set a run with
// the board against one without options, or against values computed here with the tools library.
// The bad-file suite reuses the fixture, and the library names the problem that bbsad has to
// print. Without a bbsad path the tests are skipped.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Eight lowercase digits with leading zeros, so the text can be compared with a trace field as it
// stands: 1A2Bh gives "00001a2b". The array holds those digits and the terminator.
std::string Crc32Hex(const Bytes& bytes) {
  char text[9];
  std::snprintf(text, sizeof text, "%08lx", crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
  return text;
}

class BbsadBoard : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp returns at once and also keeps the test's body from running, so no test sees
    // an empty folder.
    if (app_test::BbsadPath().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
    brand_test::WriteTeamBoard(folder_.path());
  }
  std::vector<std::string> Files() const {
    return {"--logo", (folder_ / "logo.jpg").string(), "--pages", (folder_ / "pages.txt").string(),
            "--end-screen", (folder_ / "screen.ans").string()};
  }
  // A headless run to the end screen with its trace; the trace's lines.
  std::vector<std::string> Trace(std::vector<std::string> arguments, const std::string& name) {
    arguments.insert(arguments.end(), {"--headless", "--key-at", "300", "--trace", (folder_ / name).string()});
    app_test::BinaryRun run = app_test::RunBbsad(arguments);
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. After
    // a failed run the trace may be missing; Slurp then gives an empty string and the caller gets
    // no lines.
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, std::string(22, '\n'));
    return Lines(Slurp(folder_ / name));
  }
  app_test::TempDirectory folder_;
};

TEST_F(BbsadBoard, TheTraceEndsWithTheBoardsEndScreen) {
  std::vector<std::string> board = Trace(Files(), "board.csv");
  std::vector<std::string> builtIn = Trace({}, "built-in.csv");
  // Stops the test before back() and index 200 are used on a trace that is too short.
  ASSERT_GT(board.size(), 300u);
  ASSERT_EQ(board.size(), builtIn.size()) << "the same timeline";
  tools::Result<Bytes> screen =
      test::BuildEndScreen(brand_test::TeamEndScreen(), tools::ScreenFormat::Ans);
  ASSERT_TRUE(screen.ok()) << screen.problem().rule;
  const std::string& last = board.back();
  EXPECT_NE(last.find(",03h,"), std::string::npos) << last;
  EXPECT_NE(builtIn.back(), last) << "the built-in end screen is another";
  // Takes the text after the last comma: a line ending in ",03h,00001a2b" gives "00001a2b".
  EXPECT_EQ(last.substr(last.rfind(',') + 1), Crc32Hex(screen.value())) << "the end screen's cells";
  EXPECT_NE(board[200], builtIn[200]) << "the show displays the board's logo and pages";
}

TEST_F(BbsadBoard, ABoardFileRunsAsItsThreeFiles) {
  std::vector<std::string> arguments = Files();
  arguments.insert(arguments.begin(), BBSAD_BRAND_TOOL);
  arguments.insert(arguments.end(), {"-o", (folder_ / "team.bbs").string()});
  app_test::BinaryRun brand = app_test::RunProgram(arguments);
  ASSERT_EQ(brand.exitStatus, 0) << brand.standardError;
  EXPECT_EQ(Trace({"--board", (folder_ / "team.bbs").string()}, "from-board.csv"),
            Trace(Files(), "from-files.csv"));
}

TEST_F(BbsadBoard, RecordingsShowTheBoard) {
  auto record = [this](std::vector<std::string> arguments, const std::string& name) {
    arguments.insert(arguments.end(), {"--headless", "--key-at", "150", "--frames", "260", "--record",
                                       (folder_ / name).string()});
    app_test::BinaryRun run = app_test::RunBbsad(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    return Slurp(folder_ / name / "frame-000260.png");
  };
  std::string board = record(Files(), "board");
  // A missing frame reads as an empty string, which would differ from the built-in frame and let
  // the comparison below pass.
  ASSERT_FALSE(board.empty());
  EXPECT_NE(board, record({}, "built-in")) << "the end screen is the board's";
}

struct BadFile {
  std::string name;
  std::string option;
  std::string file;
  Bytes bytes;
  // The problem as the tool's own code finds it.
  tools::Problem (*problem)(const Bytes& bytes);
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class BbsadBadBoard : public BbsadBoard, public testing::WithParamInterface<BadFile> {};

// Not headless, with a display that cannot be reached: the file's line
// comes first, so no window was tried; the trace is not written.
TEST_P(BbsadBadBoard, TheToolsLineBeforeAnyWindow) {
  const BadFile& c = GetParam();
  fs::path file = folder_ / c.file;
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // bbsad starts.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
  app_test::BinaryOptions options;
  options.environment = {{"DISPLAY", ":999"}, {"WAYLAND_DISPLAY", std::nullopt}};
  app_test::BinaryRun run =
      app_test::RunBbsad({c.option, file.string(), "--trace", (folder_ / "t.csv").string()}, options);
  EXPECT_EQ(run.exitStatus, 1);
  // The whole of standard error is compared, so a second line, such as one about the display,
  // would fail here.
  EXPECT_EQ(run.standardError, tools::FormatProblem(file.string(), c.problem(c.bytes)) + "\n");
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_FALSE(fs::exists(folder_ / "t.csv"));
}

// Each file breaks one rule: a control character in the pages, a logo that is only the start of a
// GIF, an end screen one byte short of 4,000, and a board file that stops after its magic and
// version, 10 bytes into a 28-byte header.
INSTANTIATE_TEST_SUITE_P(
    Files, BbsadBadBoard,
    testing::Values(
        BadFile{"Pages", "--pages", "p.txt", {'A', 0x01},
                [](const Bytes& bytes) { return tools::CompileTextPages(bytes).problem(); }},
        BadFile{"Logo", "--logo", "logo.png", {'G', 'I', 'F', '8'},
                [](const Bytes& bytes) { return tools::ImportPicture(bytes, {}).problem(); }},
        BadFile{"EndScreen", "--end-screen", "screen.bin", Bytes(3999, 0x20),
                [](const Bytes& bytes) {
                  return test::BuildEndScreen(bytes, tools::ScreenFormat::Bin).problem();
                }},
        BadFile{"BoardFile", "--board", "b.bbs", {'B', 'B', 'S', 'A', 'D', '\r', '\n', 0x1A, 1, 0},
                [](const Bytes& bytes) { return tools::DecodeBoardFile(bytes).problem(); }}),
    [](const auto& tested) { return tested.param.name; });

}  // namespace
