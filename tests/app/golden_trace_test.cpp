// The built-in show's traces as recorded in tests/data/golden: each run
// that runs.txt names must still begin with its file, line for line, so
// that no change to the host (how or when frames are composed, the CRC
// code) changes a displayed frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_binary.h"
#include "tests/app/temp_directory.h"

namespace app_test {
namespace {

const std::filesystem::path GoldenDirectory = "tests/data/golden";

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

std::vector<std::string> LinesOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GoldenTraceTest, EveryRunBeginsWithItsGoldenTrace) {
  if (BbsadPath().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  const std::vector<GoldenRun> runs = GoldenRuns();
  ASSERT_EQ(runs.size(), 3u) << "runs.txt names the three golden traces";
  TempDirectory directory;
  for (const GoldenRun& run : runs) {
    SCOPED_TRACE(run.file);
    const std::vector<std::string> golden = LinesOf(GoldenDirectory / run.file);
    ASSERT_GT(golden.size(), 1u) << "a header and frames";
    const auto trace = directory / run.file;
    std::vector<std::string> arguments = {"--headless", "--trace", trace.string()};
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    const BinaryRun result = RunBbsad(arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const std::vector<std::string> lines = LinesOf(trace);
    ASSERT_GE(lines.size(), golden.size());
    for (size_t i = 0; i < golden.size(); ++i) {
      ASSERT_EQ(lines[i], golden[i]) << "line " << i + 1;
    }
  }
}

}  // namespace
}  // namespace app_test
