// The built bbsad as a user meets it: exit statuses, the one-line messages,
// standard output, and the files a run leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"

// POSIX leaves this declaration to the program; it lets the spawned child inherit the environment.
extern char** environ;

namespace app_test {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line feed at the end of a file adds no empty line: "a\nb\n" gives two lines, so a trace
// counts as its header plus its rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsOneErrorLine(const std::string& text) {
  // The first line feed must also be the last character, which rules out both a second line and a
  // missing end. The prefix is tested first, so an empty text never gets as far as size() - 1.
  return text.rfind("bbsad: ", 0) == 0 && text.find('\n') == text.size() - 1;
}

class BinaryTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test's body from running.
    if (BbsadPath().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  }
};

TEST_F(BinaryTest, WithoutADisplayTheWindowFailsWithOneLine) {
  BinaryOptions options;
  // Both variables are overridden, since either could lead SDL to a display on a desktop machine.
  options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const BinaryRun run = RunBbsad({}, options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_TRUE(IsOneErrorLine(run.standardError)) << run.standardError;
  // The text in the brackets is the reason for the failure and can vary, so only the beginning and
  // the end of the message are fixed.
  EXPECT_EQ(run.standardError.rfind("bbsad: no display available (", 0), 0u) << run.standardError;
  EXPECT_NE(run.standardError.find("; try --headless\n"), std::string::npos) << run.standardError;
}

TEST_F(BinaryTest, BadCommandLinesExitWithStatus2) {
  // Status 2 sets a wrong command line apart from a run that failed, which ends with 1. Plain
  // --headless is among the wrong ones: the headless runs below add --frames or --key-at.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--frames", "0"}, {"--bogus"}, {"--headless"}}) {
    const BinaryRun run = RunBbsad(arguments);
    EXPECT_EQ(run.exitStatus, 2) << arguments[0];
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_TRUE(IsOneErrorLine(run.standardError)) << run.standardError;
  }
}

TEST_F(BinaryTest, VersionAndHelpGoToStandardOutput) {
  const BinaryRun version = RunBbsad({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.standardOutput, "bbsad 1.0.0\n");
  EXPECT_EQ(version.standardError, "");
  const BinaryRun help = RunBbsad({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.standardOutput.find("--key-at N"), std::string::npos);
  EXPECT_EQ(help.standardError, "");
}

TEST_F(BinaryTest, UnwritableOutputsFailBeforeTheShowAndLeaveNothing) {
  TempDirectory directory;
  std::filesystem::create_directory(directory / "full");
  std::ofstream(directory / "full" / "keep") << "keep";
  // The last case pairs a good trace path with a recording directory that is not empty: the
  // failure of the second output must not leave a t.csv from the first. The others fail on a
  // missing parent, a directory in place of a file, or a full directory.
  const std::vector<std::vector<std::string>> cases = {
      {"--trace", (directory / "missing" / "t.csv").string()},
      {"--trace", directory.path().string()},
      {"--record", (directory / "full").string()},
      {"--record", (directory / "missing" / "frames").string()},
      {"--trace", (directory / "t.csv").string(), "--record", (directory / "full").string()},
  };
  for (auto arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    arguments.insert(arguments.end(), {"--headless", "--frames", "3"});
    const BinaryRun run = RunBbsad(arguments);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_TRUE(IsOneErrorLine(run.standardError)) << run.standardError;
    // Also shows that "missing" was not created on the way.
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"full"});
    EXPECT_EQ(TempDirectory::EntriesOf(directory / "full"), std::vector<std::string>{"keep"});
  }
}

TEST_F(BinaryTest, HeadlessRunWithAKeyEndsWithTheLineFeedsTraceAndFrames) {
  TempDirectory directory;
  const auto trace = directory / "run.csv";
  const auto frames = directory / "frames";
  const BinaryRun run = RunBbsad({"--headless", "--key-at", "20", "--trace", trace.string(),
                                  "--record", frames.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, std::string(22, '\n'));
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(directory.Entries(), (std::vector<std::string>{"frames", "run.csv"}));

  const std::vector<std::string> rows = Lines(Slurp(trace));
  // The header counts as a line, so this asks for at least 95 frames: the key at frame 20 does not
  // end the show at once. It also guards the indexing below.
  ASSERT_GT(rows.size(), 20u + 75u);
  EXPECT_EQ(rows[0], "frame,mode,start_address,panning,dac_crc32,screen_crc32");
  for (size_t row = 1; row < rows.size(); ++row) {
    // With the header at index 0, row n must be frame n, so the numbers start at 1 without a gap.
    // The comma keeps 10 from passing for 1.
    EXPECT_EQ(rows[row].rfind(std::to_string(row) + ",", 0), 0u) << rows[row];
  }
  EXPECT_NE(rows[20].find(",x,"), std::string::npos) << rows[20];
  EXPECT_NE(rows.back().find(",03h,"), std::string::npos) << rows.back();
  // Every displayed frame, and the end screen at the refresh after the end,
  // in the trace and the recording alike.
  EXPECT_EQ(TempDirectory::EntriesOf(frames).size(), rows.size() - 1);
  EXPECT_TRUE(std::filesystem::exists(frames / "frame-000001.png"));
}

TEST_F(BinaryTest, FrameLimitStopsEarlyWithoutTheEndScreen) {
  TempDirectory directory;
  const auto trace = directory / "run.csv";
  const BinaryRun run = RunBbsad({"--headless", "--frames", "5", "--trace", trace.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  // A run cut off by the limit does not print the line feeds that a run ended by a key leaves.
  EXPECT_EQ(run.standardOutput, "");
  const std::vector<std::string> rows = Lines(Slurp(trace));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[5].rfind("5,", 0), 0u);
}

TEST_F(BinaryTest, SignalsEndTheRunKeepingTheOutputsSoFar) {
  // The statuses follow the shell's custom of 128 plus the signal's number: 128 + 15 for SIGTERM
  // and 128 + 2 for SIGINT.
  for (const auto& [signalNumber, status] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
    SCOPED_TRACE(status);
    TempDirectory directory;
    BinaryOptions options;
    options.signalAfter = {std::chrono::milliseconds(300), signalNumber};
    const auto trace = directory / "run.csv";
    const auto frames = directory / "frames";
    // The limit is far beyond what 300 ms can reach, so it is the signal that ends the run.
    const BinaryRun run = RunBbsad({"--headless", "--frames", "1000000000", "--trace", trace.string(),
                                    "--record", frames.string()},
                                   options);
    EXPECT_EQ(run.exitStatus, status) << run.standardError;
    EXPECT_EQ(directory.Entries(), (std::vector<std::string>{"frames", "run.csv"})) << "no temporary";
    // How many frames fit in before the signal depends on the machine. The count is therefore
    // taken from the trace, less its header, and the recording and the message must both agree
    // with it.
    const size_t rows = Lines(Slurp(trace)).size() - 1;
    EXPECT_EQ(TempDirectory::EntriesOf(frames).size(), rows);
    EXPECT_TRUE(IsOneErrorLine(run.standardError)) << run.standardError;
    EXPECT_EQ(run.standardError, "bbsad: interrupted by " +
                                     std::string(signalNumber == SIGINT ? "SIGINT" : "SIGTERM") +
                                     " after " + std::to_string(rows) + " frames; kept " +
                                     trace.string() + " and " + frames.string() + "\n");
  }
}

// Runs bbsad with its standard output on a terminal of its own (a pty),
// standard input and error on /dev/null; returns its exit status.
int RunWithATerminalForOutput(const std::vector<std::string>& arguments) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, slave, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child must not keep the master side; that end belongs to the parent alone.
  posix_spawn_file_actions_addclose(&actions, master);
  std::vector<std::string> words = {BbsadPath()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings in `words`, so that vector has to be complete before they
  // are taken and must outlive the spawn. The list ends with a null pointer, as argv requires.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the slave has to go, or the read loop would never see the terminal close
  // when the child exits.
  close(slave);
  if (spawned != 0) {
    close(master);
    return -1;
  }
  // What it writes there is read off, so that it never waits for room.
  char buffer[4096];
  // On Linux a read from the master fails with EIO once the last slave is closed, instead of
  // returning 0; testing for more than 0 ends the loop in both cases.
  while (read(master, buffer, sizeof buffer) > 0) {
  }
  close(master);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit status and gives -1, as a failed start does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether scan lines 13 and 14 of text cell (row, 0) are lit in a 720 x 400
// recorded frame: the cursor on a white-on-black blank.
bool CursorLinesLit(const std::vector<uint8_t>& rgb, int row) {
  const auto lit = [&](int y) { return rgb[(size_t(y) * 720 + 4) * 3] == 0xFF; };
  return lit(row * 16 + 13) && lit(row * 16 + 14);
}

// The 22 line feeds move the software PC's cursor down only when standard
// output is a terminal: redirected, they do not reach the screen, and the
// end screen keeps the cursor where the mode set put it.
TEST_F(BinaryTest, TheEndScreensCursorStaysHomeWhenStandardOutputIsRedirected) {
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "standard output a terminal" : "standard output a file");
    TempDirectory directory;
    const auto frames = directory / "frames";
    // Frame 100 is in a lit phase of the cursor's blink.
    const std::vector<std::string> arguments = {"--headless", "--key-at", "0", "--frames", "100",
                                                "--record", frames.string()};
    // The arguments are the same in both runs; only the kind of standard output differs, so a
    // difference in the picture can come from nothing else.
    if (terminal) {
      ASSERT_EQ(RunWithATerminalForOutput(arguments), 0);
    } else {
      const BinaryRun run = RunBbsad(arguments);
      ASSERT_EQ(run.exitStatus, 0) << run.standardError;
      EXPECT_EQ(run.standardOutput, std::string(22, '\n'));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, (frames / "frame-000100.png").c_str()), 0);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    // A width of 720 confirms a text picture before CursorLinesLit indexes it with that row
    // length.
    ASSERT_EQ(image.width, 720u);
    // Exactly one of the two rows may hold the cursor: row 0 when redirected, and row 0 + 22 line
    // feeds = row 22 on a terminal.
    EXPECT_EQ(CursorLinesLit(rgb, 0), !terminal) << "the cursor on row 0";
    EXPECT_EQ(CursorLinesLit(rgb, 22), terminal) << "the cursor on row 22";
  }
}

TEST_F(BinaryTest, WindowRunsForSomeFramesWhenADisplayIsThere) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY";
  TempDirectory directory;
  const auto trace = directory / "window.csv";
  const BinaryRun run = RunBbsad({"--frames", "10", "--trace", trace.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  // Ten frames and the header.
  EXPECT_EQ(Lines(Slurp(trace)).size(), 11u);
}

}  // namespace
}  // namespace app_test
