// bbsad given bad command lines, outputs it cannot write, no display, a disk
// that fills up: every fault ends with a non-zero exit, one line on standard
// error, nothing on standard output and nothing half-written. Signals: the
// outputs finished with the frames so far, or (a second interrupt, other
// signals) none, and never a temporary left. And a million frames headless
// keep a flat memory use.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/finished_outputs.h"
#include "tests/faults/child_run.h"
#include "tests/faults/scratch_folder.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tools/board/board.h"
#include "tools/board/board_file.h"
#include "tests/tools/default_imports.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts bbsad as a child process and judges it from outside, by its exit status or ending signal,
// what it printed, and what it left in a scratch folder. The fixture BbsadFaults supplies the
// folder and Run(); the parameterised suites derive from it and take their cases from tables of
// small structs. A test puts files, links, devices or environment in place, runs the child to its
// end, then compares the folder with what it must hold. The memory test alone forks the child
// itself, because it has to watch the process while it runs.
constexpr int UsageStatus = 2;
// Kept apart from UsageStatus: 2 means the command line itself was refused, 1 that a well-formed
// command could not be carried out.
constexpr int FailureStatus = 1;

// One line on standard error, beginning with the program's name and holding
// `fragment`; nothing on standard output.
void ExpectOneLine(const faults::ChildRun& run, const std::string& fragment) {
  const std::string& err = run.standardError;
  // rfind with position 0 can match only at the very start, so this is a prefix test that does not
  // search the rest of the text.
  EXPECT_EQ(err.rfind("bbsad: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
  // Together with the count above, this proves one complete line: one line feed, and nothing after
  // it. The empty() test comes first because back() on an empty string is undefined.
  EXPECT_FALSE(err.empty() || err.back() != '\n') << err;
  EXPECT_NE(err.find(fragment), std::string::npos) << "'" << fragment << "' in: " << err;
  EXPECT_EQ(run.standardOutput, "");
}

// GoogleTest builds a new fixture object for each test, so tests never see each other's files
// through scratch_.
class BbsadFaults : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp() also keeps the test body from running, so the bodies may take it that
    // there is a program to start.
    if (faults::BbsadProgram().empty()) {
      GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
    }
  }
  // Blocks until the child has ended or timed out. Tests that set no options get the defaults of
  // ChildOptions.
  faults::ChildRun Run(const std::vector<std::string>& arguments, faults::ChildOptions options = {}) {
    return faults::RunChild(faults::BbsadProgram(), arguments, options);
  }
  std::string At(const std::string& name) const { return (scratch_ / name).string(); }
  // Holds names, not contents, so a test that must prove a file unchanged reads the file as well.
  // A list to compare with has to be taken before Run().
  std::vector<std::string> Left() const { return faults::ScratchFolder::EntriesBelow(scratch_.path()); }
  // Empties the scratch folder for the next case.
  void ScratchReset() const {
    // Needed where one test goes through several cases that make the same names. remove_all
    // deletes a symbolic link itself and not its target, so the order in which links and files are
    // met does not matter.
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.path())) fs::remove_all(entry.path());
  }

  faults::ScratchFolder scratch_;
};

struct OptionFault {
  std::string name;
  std::vector<std::string> arguments;  // "@" stands for a path in the scratch folder
  std::string fragment;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its
// messages, in place of a dump of the struct's bytes.
void PrintTo(const OptionFault& fault, std::ostream* out) { *out << fault.name; }

// Each table has a fixture class of its own, because TEST_P and INSTANTIATE_TEST_SUITE_P are
// matched by the class name.
class BbsadOptionFaults : public BbsadFaults, public testing::WithParamInterface<OptionFault> {};

TEST_P(BbsadOptionFaults, ExitTwoWithOneLineAndNoOutput) {
  // A copy, since GetParam() gives a const reference and the placeholders are replaced in place.
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments) {
    // The table is built before any scratch folder exists, so paths are filled in here: "@t.csv"
    // becomes t.csv in this test's folder. The empty() test guards front() and lets the empty
    // argument of RecordEmpty reach the program as it is.
    if (!argument.empty() && argument.front() == '@') {
      argument = At(argument.substr(1));
    }
  }
  faults::ChildRun run = Run(arguments);
  EXPECT_EQ(run.exitStatus, UsageStatus);
  ExpectOneLine(run, GetParam().fragment);
  EXPECT_EQ(Left(), std::vector<std::string>{}) << "a refused command line wrote nothing";
}

// Cases about one option carry an otherwise valid "--headless --frames 5" where they can, so that
// the fault under test is the only one. HeadlessWithOnlyATrace shows that a trace does not count
// as a reason to stop; FramesTooLarge has a number that does not fit in 64 bits. The lambda turns
// the name into part of the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BbsadOptionFaults,
    testing::Values(
        OptionFault{"UnknownOption", {"--frobnicate"}, "--frobnicate"},
        OptionFault{"StrayArgument", {"--headless", "--frames", "5", "extra"}, "extra"},
        OptionFault{"HeadlessAlone", {"--headless"}, "--headless needs --key-at or --frames"},
        OptionFault{"HeadlessWithOnlyATrace", {"--headless", "--trace", "@t.csv"}, "--headless needs"},
        OptionFault{"FramesWithoutValue", {"--headless", "--frames"}, "--frames"},
        OptionFault{"FramesZero", {"--headless", "--frames", "0"}, "from 1 to 1000000000000"},
        OptionFault{"FramesNegative", {"--headless", "--frames", "-5"}, "--frames"},
        OptionFault{"FramesNotANumber", {"--headless", "--frames", "ten"}, "ten"},
        OptionFault{"FramesFraction", {"--headless", "--frames", "1.5"}, "1.5"},
        OptionFault{"FramesTooLarge", {"--headless", "--frames", "99999999999999999999999"},
                    "--frames: expects a whole number from 1 to 1000000000000"},
        OptionFault{"FramesTwice", {"--headless", "--frames", "5", "--trace", "@t.csv", "--frames", "6"},
                    "--frames is given twice ('5', then '6')"},
        OptionFault{"RecordTwice", {"--headless", "--frames", "5", "--record", "@a.gif", "--record", "@b.gif"},
                    "--record is given twice"},
        OptionFault{"TraceTwice", {"--headless", "--frames", "5", "--trace", "@a.csv", "--trace", "@b.csv"},
                    "--trace is given twice"},
        OptionFault{"RecordEmpty", {"--headless", "--frames", "5", "--trace", "@t.csv", "--record", ""},
                    "--record: an empty path"},
        OptionFault{"TraceEmptyAfterEquals", {"--headless", "--frames", "5", "--trace="}, "--trace: an empty path"},
        OptionFault{"KeyAtWithoutValue", {"--headless", "--frames", "5", "--key-at"}, "--key-at"},
        OptionFault{"KeyAtNotANumber", {"--headless", "--key-at", "soon"}, "soon"},
        OptionFault{"KeyAtNegative", {"--headless", "--key-at", "-1"}, "--key-at"},
        OptionFault{"KeyAtHex", {"--headless", "--key-at", "0x10"}, "0x10"},
        OptionFault{"RecordWithoutValue", {"--headless", "--frames", "5", "--record"}, "--record"},
        OptionFault{"TraceWithoutValue", {"--headless", "--frames", "5", "--trace"}, "--trace"},
        OptionFault{"CloseAtEndHeadless", {"--headless", "--frames", "5", "--close-at-end"}, "--close-at-end"},
        OptionFault{"IntegerScaleHeadless", {"--headless", "--frames", "5", "--integer-scale"}, "--integer-scale"},
        OptionFault{"SyncToDisplayHeadless", {"--headless", "--frames", "5", "--sync-to-display"},
                    "--sync-to-display"},
        OptionFault{"ScaleWithoutValue", {"--headless", "--frames", "5", "--record", "@f", "--scale"}, "--scale"},
        OptionFault{"ScaleZero", {"--headless", "--frames", "5", "--record", "@f", "--scale", "0"}, "1 to 8"},
        OptionFault{"ScaleNine", {"--headless", "--frames", "5", "--record", "@f", "--scale", "9"}, "1 to 8"},
        OptionFault{"ScaleNotANumber", {"--headless", "--frames", "5", "--record", "@f", "--scale", "big"}, "big"},
        OptionFault{"ScaleHeadlessWithoutRecord", {"--headless", "--frames", "5", "--scale", "2"}, "--record"}),
    [](const auto& tested) { return tested.param.name; });

// The path is relative to the scratch folder, and the fragment is the part of the message that
// tells this fault from the others.
struct PathFault {
  std::string name;
  std::string option;  // --trace or --record
  std::string path;    // below the scratch folder, made ready by Prepare()
  std::string fragment;
};

void PrintTo(const PathFault& fault, std::ostream* out) { *out << fault.name; }

class BbsadPathFaults : public BbsadFaults, public testing::WithParamInterface<PathFault> {
 protected:
  // What the cases find there: a file, a folder, a folder with a file in it.
  void Prepare() {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the child starts.
    std::ofstream(scratch_ / "file") << "a file";
    fs::create_directory(scratch_ / "folder");
    // A folder whose name ends in .gif, so that the recording is taken for a GIF file and then
    // meets a folder at its path.
    fs::create_directory(scratch_ / "folder.gif");
    fs::create_directory(scratch_ / "full-folder");
    std::ofstream(scratch_ / "full-folder" / "keep.txt") << "kept";
  }
};

TEST_P(BbsadPathFaults, ExitOneWithOneLineAndNothingLeft) {
  Prepare();
  // Taken after Prepare(), so the prepared entries count as already there and only the child's own
  // changes would show.
  std::vector<std::string> before = Left();
  const PathFault& fault = GetParam();
  // --key-at is enough to give a headless run an end, so no --frames is needed.
  faults::ChildRun run = Run({"--headless", "--key-at", "5", fault.option, At(fault.path)});
  EXPECT_EQ(run.exitStatus, FailureStatus);
  ExpectOneLine(run, fault.fragment);
  EXPECT_NE(run.standardError.find(At(fault.path)), std::string::npos) << "names the path";
  EXPECT_EQ(Left(), before) << "nothing made, nothing changed";
}

// TraceNameTooLong uses 300 characters, above the 255 bytes that common Linux file systems allow
// for one name. Most fragments are the system's own error texts; the plain "directory" accepts any
// wording that names one.
INSTANTIATE_TEST_SUITE_P(
    Outputs, BbsadPathFaults,
    testing::Values(
        PathFault{"TraceInAMissingFolder", "--trace", "missing/t.csv", "No such file or directory"},
        PathFault{"TraceBelowAFile", "--trace", "file/t.csv", "Not a directory"},
        PathFault{"TraceIsAFolder", "--trace", "folder", "directory"},
        PathFault{"TraceNameTooLong", "--trace", std::string(300, 't'), "File name too long"},
        PathFault{"RecordInAMissingFolder", "--record", "missing/frames", "No such file or directory"},
        PathFault{"RecordBelowAFile", "--record", "file/frames", "Not a directory"},
        PathFault{"RecordIsAFile", "--record", "file", "not a directory"},
        PathFault{"RecordIntoAFolderWithFiles", "--record", "full-folder", "not empty"},
        PathFault{"GifInAMissingFolder", "--record", "missing/show.gif", "No such file or directory"},
        PathFault{"GifBelowAFile", "--record", "file/show.gif", "Not a directory"},
        PathFault{"GifIsAFolder", "--record", "folder.gif", "directory"},
        PathFault{"VideoInAMissingFolder", "--record", "missing/show.mp4", "No such file or directory"}),
    [](const auto& tested) { return tested.param.name; });

// Two outputs on one file, however they are named, are refused before
// anything is written, with one line naming both; what is there stays.
TEST_F(BbsadFaults, TwoOutputsOnOneFileAreRefusedNamingBoth) {
  // This file has to exist, since a hard link can only be made to an existing file.
  std::ofstream(scratch_ / "kept.csv") << "kept";
  fs::create_hard_link(scratch_ / "kept.csv", scratch_ / "hard.gif");
  // The target is relative to the link's own folder and does not exist yet. The two names can
  // therefore not be matched by comparing existing files; the link has to be followed to where the
  // file would be made.
  fs::create_symlink("new.gif", scratch_ / "link.csv");
  struct Case {
    std::string trace;
    std::string record;
  };
  // In order: the same spelling, a spelling with "./", two hard links to one file, a link to a
  // file not yet made, and a folder name with and without its trailing slash.
  for (const Case& c : {Case{"x.gif", "x.gif"}, Case{"./x.gif", "x.gif"}, Case{"kept.csv", "hard.gif"},
                        Case{"link.csv", "new.gif"}, Case{"frames", "frames/"}}) {
    SCOPED_TRACE(c.trace + " and " + c.record);
    const std::vector<std::string> before = Left();
    faults::ChildRun run = Run({"--headless", "--frames", "5", "--trace", At(c.trace), "--record", At(c.record)});
    EXPECT_EQ(run.exitStatus, FailureStatus);
    // The message must repeat both paths exactly as they were given, so "./x.gif" is not shortened
    // to "x.gif".
    ExpectOneLine(run, "--trace " + At(c.trace) + " and --record " + At(c.record) +
                           " are one file; give each output its own path");
    EXPECT_EQ(Left(), before) << "nothing made";
  }
  // The folder listing would not show a changed content, so the text is read back too.
  // istreambuf_iterator reads every character, white space included.
  std::ifstream kept(scratch_ / "kept.csv");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "kept");
}

// Every file the run reads is an input that no output may be, by its name,
// another path to it, a symbolic link or a hard link: refused with one line
// before anything is read or written, and the input stays byte for byte.
TEST_F(BbsadFaults, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
  const std::string pages = test::SamplePagesText();
  tools::Board board{test::BuildPictureBlock(test::PngOfPicture(test::SamplePicture())).value(),
                     test::SamplePagesBytes(), test::SampleEndScreen()};
  // Each option gets contents of its own kind, so a refusal cannot be put down to a malformed
  // input.
  const std::pair<std::string, tools::Bytes> inputs[] = {
      {"--logo", test::PngOfPicture(test::SamplePicture())},
      {"--pages", tools::Bytes(pages.begin(), pages.end())},
      {"--end-screen", test::SampleEndScreen()},
      {"--board", tools::EncodeBoardFile(board)},
  };
  for (const auto& [option, bytes] : inputs) {
    for (const std::string output : {"--trace", "--record"}) {
      // Without this the second round would fail in the test itself: create_hard_link and
      // create_symlink throw when the name is already taken.
      ScratchReset();
      // The same .gif name serves for all four kinds of input, so that --record takes it as a
      // single file and not as a folder of frames.
      const fs::path input = scratch_ / "in.gif";
      std::ofstream(input, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      // The folder must exist for the path "sub/../in.gif" to lead back to the input, because the
      // system looks up each part in turn.
      fs::create_directory(scratch_ / "sub");
      fs::create_hard_link(input, scratch_ / "hard.gif");
      fs::create_symlink(input, scratch_ / "soft.gif");
      // With four inputs, two output options and four names this makes 32 runs, each of which must
      // leave the input usable for the next.
      for (const fs::path& name : {input, scratch_ / "sub" / ".." / "in.gif", scratch_ / "hard.gif",
                                   scratch_ / "soft.gif"}) {
        SCOPED_TRACE(option + " " + output + " " + name.string());
        faults::ChildRun run = Run({"--headless", "--frames", "5", option, input.string(), output, name.string()});
        EXPECT_EQ(run.exitStatus, FailureStatus);
        ExpectOneLine(run, option + " " + input.string() + " and " + output + " " + name.string() +
                               " are one file; an output may not be a file the run reads");
        std::ifstream in(input, std::ios::binary);
        EXPECT_EQ(tools::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
        // An output moved into place over soft.gif would replace the link and leave in.gif
        // untouched, so the comparison of bytes alone would not notice it.
        EXPECT_TRUE(fs::is_symlink(scratch_ / "soft.gif"));
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.path())) {
          left.push_back(entry.path().filename().string());
        }
        // directory_iterator gives entries in no set order, so they are sorted before the
        // comparison.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"hard.gif", "in.gif", "soft.gif", "sub"}));
      }
    }
  }
}

// A device at the output's path (as root, /dev/null itself) is written to or
// refused, never replaced by a file.
TEST_F(BbsadFaults, AnOutputOnAFullDeviceIsOneLineAndTheDeviceStays) {
  // The .gif ending makes --record write one file straight to the device node, as --trace does.
  fs::path device = scratch_ / "full.gif";
  if (std::optional<std::string> reason = faults::MakeFullDevice(device)) {
    GTEST_SKIP() << reason.value();
  }
  for (const char* option : {"--trace", "--record"}) {
    SCOPED_TRACE(option);
    faults::ChildRun run = Run({"--headless", "--key-at", "5", option, device.string()});
    EXPECT_EQ(run.exitStatus, FailureStatus);
    ExpectOneLine(run, device.string());
    EXPECT_TRUE(fs::is_character_file(device)) << "the device node was replaced by a file";
    EXPECT_EQ(Left(), std::vector<std::string>{"full.gif"}) << "no temporary left";
    // If the first option has replaced the node, it is made again, so that the second option is
    // still tested on a device and not on an ordinary file.
    if (!fs::is_character_file(device)) {
      fs::remove(device);
      ASSERT_EQ(faults::MakeFullDevice(device), std::nullopt);
    }
  }
}

using faults::OnPath;

TEST_F(BbsadFaults, VideoWithoutTheEncoderIsOneLine) {
  fs::create_directory(scratch_ / "no-programs");
  faults::ChildOptions options;
  // PATH points to an empty folder and is not unset, because a program search without PATH may
  // fall back to a default list of folders and find an encoder there.
  options.environment["PATH"] = (scratch_ / "no-programs").string();
  for (const char* name : {"show.mp4", "show.webm"}) {
    SCOPED_TRACE(name);
    faults::ChildRun run = Run({"--headless", "--key-at", "5", "--record", At(name)}, options);
    EXPECT_EQ(run.exitStatus, FailureStatus);
    ExpectOneLine(run, "ffmpeg");
    EXPECT_EQ(Left(), std::vector<std::string>{"no-programs"});
  }
}

// diskBytes is the size of the disk that is mounted for the case; with readOnly set the fault
// comes when the output is opened or made, whatever the size.
struct DiskFault {
  std::string name;
  std::string option;  // --trace, --record, or --record.EXT for a file of that kind
  size_t diskBytes;
  bool readOnly;
  std::string fragment;
};

void PrintTo(const DiskFault& fault, std::ostream* out) { *out << fault.name; }

class BbsadDiskFaults : public BbsadFaults, public testing::WithParamInterface<DiskFault> {};

TEST_P(BbsadDiskFaults, ExitOneWithOneLineAndNothingHalfWritten) {
  const DiskFault& fault = GetParam();
  fs::path disk = scratch_ / "disk";
  fs::create_directory(disk);
  // The returned reason means that no disk was mounted. Going on would write to the ordinary file
  // system, which would not fill up, so the test is skipped.
  if (std::optional<std::string> reason = faults::MountSmallDisk(disk, fault.diskBytes, fault.readOnly)) {
    GTEST_SKIP() << "no small disk: " << *reason;
  }
  // "--record.gif" splits into "--record" and ".gif". For "--trace" find() gives npos, substr()
  // keeps the whole text, and the extension is empty.
  std::string option = fault.option.substr(0, fault.option.find('.'));
  std::string extension = fault.option.substr(option.size());
  // Without the encoder the run would fail for that reason, and the message would not be the one
  // about the disk.
  if (extension == ".mp4" && !OnPath("ffmpeg")) {
    GTEST_SKIP() << "ffmpeg is not installed";
  }
  fs::path output = disk / ("out" + extension);
  // 2,000 frames: 70 KB of trace, and many more bytes of pictures.
  faults::ChildRun run = Run({"--headless", "--frames", "2000", option, output.string()});
  EXPECT_EQ(run.exitStatus, FailureStatus);
  ExpectOneLine(run, fault.fragment);
  EXPECT_NE(run.standardError.find(output.string() + ": "), std::string::npos)
      << "names the path it was given: " << run.standardError;
  EXPECT_EQ(faults::ScratchFolder::EntriesBelow(disk), std::vector<std::string>{})
      << "no output and no temporary on the disk";
}

// The 16,384-byte disk holds less than a quarter of the 70 KB trace, so the trace overruns it well
// before the last frame. Pictures need far more room, so 65,536 bytes are small enough for them.
INSTANTIATE_TEST_SUITE_P(
    Disks, BbsadDiskFaults,
    testing::Values(DiskFault{"TraceFillsTheDisk", "--trace", 16384, false, "No space left on device"},
                    DiskFault{"RecordingFillsTheDisk", "--record", 65536, false, "No space left on device"},
                    DiskFault{"GifFillsTheDisk", "--record.gif", 65536, false, "No space left on device"},
                    DiskFault{"VideoFillsTheDisk", "--record.mp4", 65536, false, "No space left on device"},
                    DiskFault{"TraceOnAReadOnlyDisk", "--trace", 65536, true, "Read-only file system"},
                    DiskFault{"RecordingOnAReadOnlyDisk", "--record", 65536, true, "Read-only file system"},
                    DiskFault{"GifOnAReadOnlyDisk", "--record.gif", 65536, true, "Read-only file system"}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(BbsadFaults, NoDisplayIsOneLine) {
  faults::ChildOptions options;
  // SDL_VIDEODRIVER goes too, since it could select an SDL driver that needs no display, and the
  // run would then succeed.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    options.environment[variable] = std::nullopt;
  }
  // No --headless here: this run has to try to open a window.
  faults::ChildRun run = Run({"--frames", "5", "--trace", At("t.csv")}, options);
  EXPECT_EQ(run.exitStatus, FailureStatus);
  ExpectOneLine(run, "display");
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

struct SignalCase {
  std::string name;
  int signal;
  std::string record;  // what --record is given
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class BbsadHeadlessSignals : public BbsadFaults, public testing::WithParamInterface<SignalCase> {};

// The ending signals, 2 s into a recording: the trace and the recording are
// finished with the frames so far (whole, and the same frames), nothing
// temporary is left, one line says what was kept, and the exit status is
// 128 + the signal.
TEST_P(BbsadHeadlessSignals, FinishTheOutputsWithTheFramesSoFar) {
  // The frame count given below is far beyond what 2 seconds allow, so the signal ends the run and
  // not the last frame.
  const SignalCase& c = GetParam();
  if (c.record.ends_with(".mp4") && (!OnPath("ffmpeg") || !OnPath("ffprobe"))) {
    GTEST_SKIP() << "ffmpeg is not installed";
  }
  faults::ChildOptions options;
  options.signalAfter = {2000ms, c.signal};
  options.timeout = 60s;
  faults::ChildRun run =
      Run({"--headless", "--frames", "100000000", "--trace", At("t.csv"), "--record", At(c.record)}, options);
  // A run stopped by the timeout says nothing about signal handling, so the remaining checks are
  // not made.
  ASSERT_FALSE(run.timedOut);
  // For example 130 for SIGINT (2), 143 for SIGTERM (15) and 141 for SIGPIPE (13).
  EXPECT_EQ(run.exitStatus, 128 + c.signal) << run.standardError;
  // Whatever is not one of the first three is named SIGPIPE, so a new signal in the table needs a
  // branch of its own here.
  const std::string name = c.signal == SIGINT    ? "SIGINT"
                           : c.signal == SIGTERM ? "SIGTERM"
                           : c.signal == SIGHUP  ? "SIGHUP"
                                                 : "SIGPIPE";
  EXPECT_EQ(run.standardError.rfind("bbsad: interrupted by " + name + " after ", 0), 0u) << run.standardError;
  EXPECT_NE(run.standardError.find("; kept " + At("t.csv") + " and " + At(c.record) + "\n"), std::string::npos)
      << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
  const app_test::FinishedOutputs outputs = app_test::CheckFinishedOutputs(At("t.csv"), fs::path(At(c.record)));
  EXPECT_EQ(outputs.problems, std::vector<std::string>{});
  // Two outputs without frames would agree with each other, so at least one frame is required.
  EXPECT_GT(outputs.frames, 0u);
  EXPECT_NE(run.standardError.find(" after " + std::to_string(outputs.frames) + " frames;"), std::string::npos)
      << "the note counts the frames kept: " << run.standardError;
}

// The BrokenPipe case is sent SIGPIPE directly, with no pipe broken; runs whose reader really goes
// away have tests of their own below.
INSTANTIATE_TEST_SUITE_P(Signals, BbsadHeadlessSignals,
                         testing::Values(SignalCase{"InterruptRecordingAGif", SIGINT, "show.gif"},
                                         SignalCase{"TerminateRecordingAGif", SIGTERM, "show.gif"},
                                         SignalCase{"HangUpRecordingAGif", SIGHUP, "show.gif"},
                                         SignalCase{"BrokenPipeRecordingAGif", SIGPIPE, "show.gif"},
                                         SignalCase{"InterruptRecordingFrames", SIGINT, "frames"},
                                         SignalCase{"InterruptRecordingAVideo", SIGINT, "show.mp4"},
                                         SignalCase{"TerminateRecordingAVideo", SIGTERM, "show.mp4"}),
                         [](const auto& tested) { return tested.param.name; });

// A second Ctrl+C while the outputs are being finished (here an encoder that
// takes its time to end) discards what is not finished and exits at once:
// the encoder is stopped, its temporary removed, the trace already finished
// stays.
TEST_F(BbsadFaults, ASecondInterruptDiscardsWhatIsNotFinishedAndExitsAtOnce) {
  fs::create_directory(scratch_ / "bin");
  const fs::path encoder = scratch_ / "bin" / "ffmpeg";
  std::ofstream(encoder) << "#!/bin/sh\n"
                            "echo $$ >\"" << At("encoder.pid") << "\"\n"
                            "cat >/dev/null\n"
                            "exec sleep 120\n";
  fs::permissions(encoder, fs::perms::owner_all);
  faults::ChildOptions options;
  options.environment["PATH"] = (scratch_ / "bin").string() + ":" + std::getenv("PATH");
  options.signalAfter = {1500ms, SIGINT};
  options.laterSignals = {{2500ms, SIGINT}};
  options.timeout = 60s;
  faults::ChildRun run =
      Run({"--headless", "--frames", "100000000", "--trace", At("t.csv"), "--record", At("show.mp4")}, options);
  ASSERT_FALSE(run.timedOut) << "it waited for the encoder";
  EXPECT_EQ(run.exitStatus, 130) << run.standardError;
  EXPECT_NE(run.standardError.find("bbsad: interrupted again: what was not finished is discarded\n"),
            std::string::npos)
      << run.standardError;
  EXPECT_FALSE(fs::exists(At("show.mp4"))) << "the unfinished video was kept";
  EXPECT_EQ(app_test::TemporariesIn(scratch_.path()), std::vector<std::string>{});
  // nullopt stands for no recording to check: the trace has to be whole by itself.
  EXPECT_EQ(app_test::CheckFinishedOutputs(At("t.csv"), std::nullopt).problems, std::vector<std::string>{});
  std::ifstream pidFile(At("encoder.pid"));
  pid_t encoderPid = 0;
  // Must succeed before kill() is called, because process number 0 would address the test's own
  // process group.
  ASSERT_TRUE(pidFile >> encoderPid);
  // Signal 0 delivers nothing and only asks whether the process exists. An ended process that
  // nobody has waited for still counts as existing, so the encoder must also have been reaped.
  EXPECT_NE(kill(encoderPid, 0), 0) << "the encoder still runs";
}

// nohup and background jobs start a program with SIGHUP or SIGINT ignored:
// they stay ignored, and the run ends only by the SIGTERM after them.
TEST_F(BbsadFaults, SignalsIgnoredAtStartStayIgnored) {
  faults::ChildOptions options;
  // An ignored signal stays ignored across exec, which is how nohup passes this state on to the
  // program it starts.
  options.ignoredSignals = {SIGHUP, SIGINT};
  // In spite of the member names, these two arrive before the signal of signalAfter: at 1 s and
  // 1.5 s, then SIGTERM at 2.5 s.
  options.laterSignals = {{1000ms, SIGHUP}, {1500ms, SIGINT}};
  options.signalAfter = {2500ms, SIGTERM};
  options.timeout = 60s;
  faults::ChildRun run =
      Run({"--headless", "--frames", "100000000", "--trace", At("t.csv"), "--record", At("show.gif")}, options);
  ASSERT_FALSE(run.timedOut);
  // 143 is 128 + 15 for SIGTERM; had one of the earlier signals ended the run, it would be 129 or
  // 130.
  EXPECT_EQ(run.exitStatus, 143) << run.standardError;
  EXPECT_EQ(run.standardError.rfind("bbsad: interrupted by SIGTERM after ", 0), 0u) << run.standardError;
  EXPECT_EQ(app_test::CheckFinishedOutputs(At("t.csv"), fs::path(At("show.gif"))).problems,
            std::vector<std::string>{});
}

// Signals that bbsad does not finish its outputs for end it as they would,
// but leave no temporary behind.
TEST_F(BbsadFaults, OtherEndingSignalsLeaveNoTemporary) {
  for (const int signal : {SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(signal);
    faults::ChildOptions options;
    options.signalAfter = {1000ms, signal};
    options.timeout = 60s;
    faults::ChildRun run = Run(
        {"--headless", "--frames", "100000000", "--trace", At("t.csv"), "--record", At("frames")}, options);
    ASSERT_FALSE(run.timedOut);
    // Here the child is killed by the signal itself, so the signal is checked and not an exit
    // status of 128 + its number.
    EXPECT_EQ(run.signal, signal) << "ended by the signal";
    EXPECT_EQ(Left(), std::vector<std::string>{}) << "neither outputs nor temporaries";
  }
}

// A standard output that nobody reads any more (bbsad ... | true) ends the
// run like SIGPIPE when the program's line feeds go there, or a trace to
// it: the other outputs are finished, the broken one says why it is not;
// before the first frame nothing is kept, and the line says so and why.
TEST_F(BbsadFaults, AClosedStandardOutputEndsTheRunLikeSigpipe) {
  faults::ChildOptions options;
  options.closedStandardOutput = true;
  // No output option names standard output in this run, so only the program's own line feeds can
  // meet the closed end.
  faults::ChildRun run = Run({"--headless", "--key-at", "0", "--frames", "300", "--trace", At("t.csv"),
                              "--record", At("show.gif")},
                             options);
  EXPECT_EQ(run.exitStatus, 128 + SIGPIPE) << run.standardError;
  EXPECT_EQ(run.standardError.rfind("bbsad: interrupted by SIGPIPE after ", 0), 0u) << run.standardError;
  EXPECT_EQ(app_test::CheckFinishedOutputs(At("t.csv"), fs::path(At("show.gif"))).problems,
            std::vector<std::string>{});
  // The second run must start without these files, or the empty listing at the end would fail
  // because of the first run.
  fs::remove(At("t.csv"));
  fs::remove(At("show.gif"));

  run = Run({"--headless", "--frames", "100000000", "--trace", "/dev/stdout", "--record", At("show.gif")}, options);
  EXPECT_EQ(run.exitStatus, 128 + SIGPIPE) << run.standardError;
  // The whole text is compared, which fixes the order too: the signal and frame count, what was
  // kept, then the reason for the broken output.
  EXPECT_EQ(run.standardError,
            "bbsad: interrupted by SIGPIPE after 0 frames; stopped before the first frame: nothing kept; "
            "cannot write trace /dev/stdout: Broken pipe\n");
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

// A GIF written to a FIFO whose reader leaves part way: the line says that
// its reader went away (not that a disk may be full).
TEST_F(BbsadFaults, AGifWhoseReaderLeavesSaysSo) {
  const fs::path fifo = scratch_ / "show.gif";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO to read waits until a writer opens it, so the reader needs a thread of its own
  // while this one runs the child. It takes at most 10,000 bytes; the stream then closes as the
  // lambda ends, and the writer's next write fails.
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    char part[10000];
    in.read(part, sizeof part);
  });
  faults::ChildOptions options;
  options.timeout = 60s;
  const faults::ChildRun run = Run({"--headless", "--frames", "100000", "--record", fifo.string()}, options);
  // Keep any ASSERT out of the lines between the thread's start and this join: leaving the test
  // with the thread unjoined would end the whole test program.
  reader.join();
  EXPECT_EQ(run.exitStatus, 128 + SIGPIPE) << run.standardError;
  EXPECT_NE(run.standardError.find("cannot write GIF " + fifo.string() + ": the reader of " + fifo.string() +
                                   " went away\n"),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
  // The FIFO must still be there, and no temporary beside it.
  EXPECT_EQ(Left(), std::vector<std::string>{"show.gif"});
}

// Resident memory of a process, in KiB; 0 once it is gone.
long ResidentKiB(pid_t pid) {
  // If the process is gone the file cannot be opened, getline fails at once, and the result is 0.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // The label is 6 characters long. stol skips the blanks after it and stops at the unit, so
      // "VmRSS:   5120 kB" gives 5120.
      return std::stol(line.substr(6));
    }
  }
  // Also reached for a process that has ended but has not been waited for: its status file has no
  // VmRSS line.
  return 0;
}

TEST_F(BbsadFaults, AMillionFramesKeepAFlatMemoryUse) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: resident memory is not the program's";
#endif
  constexpr uint64_t Frames = 1'000'000;
  std::string trace = At("t.csv");
  // Run() returns only after the child has ended, so this test starts the program itself to have
  // its process number while it runs.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Its standard output is not this test's.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
      // _exit leaves without flushing buffers or running exit handlers copied from the test
      // program. Like the 127 below, 126 is non-zero and fails the check of the exit status.
      _exit(126);
    }
    std::string program = faults::BbsadProgram();
    std::string frames = std::to_string(Frames);
    // The list has to end with a null of pointer type; a plain 0 may have another size in a
    // variable argument list.
    execl(program.c_str(), program.c_str(), "--headless", "--frames", frames.c_str(), "--trace", trace.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Samples of resident memory and the time each was taken.
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  std::vector<std::pair<Clock::duration, long>> samples;
  int status = 0;
  // With WNOHANG, 0 means still running. The child's number, or -1 on an error, ends the loop.
  while (waitpid(child, &status, WNOHANG) == 0) {
    long kib = ResidentKiB(child);
    // 0 is the moment between the child's end and the next waitpid; kept as a sample, it could
    // become the last value and hide any growth.
    if (kib > 0) {
      samples.emplace_back(Clock::now() - start, kib);
    }
    std::this_thread::sleep_for(20ms);
  }
  Clock::duration took = Clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream lines(trace);
  EXPECT_EQ(std::count(std::istreambuf_iterator<char>(lines), std::istreambuf_iterator<char>(), '\n'),
            static_cast<long>(Frames + 1))
      << "a header and a line a frame";
  // At one sample every 20 ms or so, this asks for a run of at least about 0.4 s.
  ASSERT_GE(samples.size(), 20u) << "too few samples to judge";
  // Headless runs at an even pace: a tenth of the time is 100,000 frames.
  auto atTenth = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s.first >= took / 10; });
  // If the run took 10 s, this is the first sample from 1 s on. Earlier ones are left out because
  // they show the program, or the copy of this test before execl, still starting up.
  ASSERT_NE(atTenth, samples.end());
  long early = atTenth->second;
  long last = samples.back().second;
  RecordProperty("rss_kib_at_100000_frames", std::to_string(early));
  RecordProperty("rss_kib_last", std::to_string(last));
  // 1,024 KiB over the remaining 900,000 frames is a little over one byte a frame. Keeping just 2
  // bytes for each frame would add about 1,758 KiB and fail.
  EXPECT_LE(last, early + 1024) << "KiB at about 100,000 frames: " << early << ", at the end: " << last;
}

}  // namespace
