// The traces of the built-in show as they stood when the trace was first
// fixed (tests/data/golden, made by the options in its runs.txt): every
// build's trace of the same run starts with each of them, line for line;
// after the program's end it may go on with the end screen, and does.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"

namespace app_test {
namespace {

const std::filesystem::path GoldenDirectory = "tests/data/golden";

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct GoldenRun {
  std::string file;
  std::vector<std::string> options;
};

// runs.txt: "FILE OPTION ..." per line, # for comments.
std::vector<GoldenRun> GoldenRuns() {
  std::vector<GoldenRun> runs;
  std::ifstream in(GoldenDirectory / "runs.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    GoldenRun run;
    words >> run.file;
    for (std::string word; words >> word;) run.options.push_back(word);
    runs.push_back(run);
  }
  return runs;
}

std::string LastLine(const std::string& text) {
  const size_t end = text.find_last_not_of('\n');
  const size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

class GoldenTrace : public testing::Test {
 protected:
  void SetUp() override {
    if (BbsadPath().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  }
};

TEST_F(GoldenTrace, EachIsTheStartOfTodaysTrace) {
  const std::vector<GoldenRun> runs = GoldenRuns();
  ASSERT_EQ(runs.size(), 3u) << "runs.txt names the three golden traces";
  for (const GoldenRun& golden : runs) {
    SCOPED_TRACE(golden.file);
    TempDirectory directory;
    const auto trace = directory / "trace.csv";
    std::vector<std::string> arguments = {"--headless", "--trace", trace.string()};
    arguments.insert(arguments.end(), golden.options.begin(), golden.options.end());
    const BinaryRun run = RunBbsad(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string expected = Slurp(GoldenDirectory / golden.file);
    const std::string today = Slurp(trace);
    ASSERT_GT(expected.size(), 0u);
    ASSERT_GE(today.size(), expected.size());
    EXPECT_TRUE(today.compare(0, expected.size(), expected) == 0) << "the golden trace is not its start";
  }
}

// The run that ends at once: after the frame that shows the text screen as
// the mode set cleared it, one more, the refresh that shows the end screen.
TEST_F(GoldenTrace, ARunThatEndsGoesOnWithTheEndScreen) {
  TempDirectory directory;
  const auto trace = directory / "trace.csv";
  ASSERT_EQ(RunBbsad({"--headless", "--key-at", "0", "--trace", trace.string()}).exitStatus, 0);
  const std::string expected = Slurp(GoldenDirectory / "key-waiting.csv");
  const std::string today = Slurp(trace);
  ASSERT_GT(today.size(), expected.size());
  const std::string added = today.substr(expected.size());
  std::ifstream screenFile(BBSAD_END_SCREEN_FILE, std::ios::binary);
  std::vector<unsigned char> screen(4000);
  ASSERT_TRUE(screenFile.read(reinterpret_cast<char*>(screen.data()), 4000));
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08lx", crc32(0, screen.data(), 4000));
  const std::string lastGolden = LastLine(expected);
  const std::string number = std::to_string(std::stoul(lastGolden) + 1);
  // The same mode, start, panning and DAC; the end screen's cells.
  const std::string kept = lastGolden.substr(lastGolden.find(','), lastGolden.rfind(',') - lastGolden.find(','));
  EXPECT_EQ(added, number + kept + "," + crc + "\n");
  EXPECT_NE(kept.find(",03h,"), std::string::npos);
}

}  // namespace
}  // namespace app_test
