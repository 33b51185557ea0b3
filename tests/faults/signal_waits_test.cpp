// A signal ends a run at once whatever it waits for: a FIFO output that no
// reader has opened, or one whose reader has stopped reading (the trace, a
// GIF and a video, all written in place). The run ends by the signal's exit
// status with one line, leaves no temporary, and takes no second signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/faults/child_run.h"
#include "tests/faults/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Reader { None, NeverReads };

struct WaitCase {
  std::string name;
  std::string option;     // --trace or --record
  std::string extension;  // of the FIFO's name: how --record writes it
  Reader reader;
  int signal;
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class SignalWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(SignalWaits, TheFirstSignalEndsTheRunAtOnce) {
  const WaitCase& c = GetParam();
  if (faults::BbsadProgram().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  if (c.extension == ".webm" && !faults::OnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  faults::ScratchFolder scratch;
  const fs::path fifo = scratch / ("out" + c.extension);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that opens the FIFO and then takes nothing: the run fills the
  // pipe and waits for room.
  int reader = -1;
  if (c.reader == Reader::NeverReads) {
    reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
  }
  faults::ChildOptions options;
  // Long enough for a trace to fill 64 KiB of pipe.
  options.signalAfter = {c.reader == Reader::None ? 500ms : 4000ms, c.signal};
  options.timeout = 30s;
  const faults::ChildRun run = faults::RunChild(
      faults::BbsadProgram(), {"--headless", "--frames", "100000000", c.option, fifo.string()}, options);
  if (reader >= 0) close(reader);
  ASSERT_FALSE(run.timedOut) << "the signal did not end the wait";
  EXPECT_EQ(run.exitStatus, 128 + c.signal) << run.standardError;
  EXPECT_LT(run.ending, 3000ms) << "from the signal to the end";
  const std::string& err = run.standardError;
  EXPECT_EQ(err.rfind("bbsad: interrupted by ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(fifo.string()), std::string::npos) << "names the output: " << err;
  EXPECT_EQ(faults::ScratchFolder::EntriesBelow(scratch.path()), std::vector<std::string>{fifo.filename().string()})
      << "nothing but the FIFO";
  EXPECT_TRUE(fs::is_fifo(fifo));
}

std::vector<WaitCase> Cases() {
  std::vector<WaitCase> cases;
  const std::pair<std::string, int> signals[] = {{"Int", SIGINT}, {"Term", SIGTERM}, {"Hup", SIGHUP}};
  for (const auto& [signalName, signal] : signals) {
    cases.push_back({"TraceNoReader" + signalName, "--trace", ".csv", Reader::None, signal});
    cases.push_back({"TraceStuckReader" + signalName, "--trace", ".csv", Reader::NeverReads, signal});
  }
  cases.push_back({"GifNoReader", "--record", ".gif", Reader::None, SIGINT});
  cases.push_back({"GifStuckReader", "--record", ".gif", Reader::NeverReads, SIGINT});
  cases.push_back({"VideoNoReader", "--record", ".webm", Reader::None, SIGTERM});
  cases.push_back({"VideoStuckReader", "--record", ".webm", Reader::NeverReads, SIGTERM});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Fifos, SignalWaits, testing::ValuesIn(Cases()),
                         [](const auto& tested) { return tested.param.name; });

}  // namespace
