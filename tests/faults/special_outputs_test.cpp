// Outputs that are not plain files, for bbsad's --trace and every tool: our
// own standard output through /dev/stdout (a pipe or a file) or a link to
// /proc/self/fd/1, a FIFO, a link to a file or to a name not made yet. The
// bytes arrive there, and the path is what it was: no device, pipe or link
// is ever replaced by a plain file (as root, /dev/stdout itself could be).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/faults/child_run.h"
#include "tests/faults/scratch_folder.h"
#include "tests/tools/png_writer.h"
#include "tests/tools/sample_content.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder, links not followed.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

void Put(const fs::path& path, const tools::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A program that writes one output, given as the last argument.
struct Writer {
  std::string name;
  std::function<std::string()> program;
  std::string inputName;  // made in the scratch folder; empty: none
  std::function<tools::Bytes()> input;
  std::vector<std::string> before;  // the arguments before the output
};

std::string BbsadProgram() { return faults::BbsadProgram(); }

const Writer Writers[] = {
    {"BbsadTrace", BbsadProgram, "", nullptr, {"--headless", "--frames", "5", "--trace"}},
    {"Picture", [] { return test::PictureTool; }, "logo.png",
     [] { return test::PngOfPicture(test::SamplePicture()); }, {}},
    {"Pages", [] { return test::PagesTool; }, "pages.txt",
     [] {
       const std::string text = test::SamplePagesText();
       return tools::Bytes(text.begin(), text.end());
     },
     {}},
    {"EndScreen", [] { return test::EndScreenTool; }, "screen.bin", [] { return test::SampleEndScreen(); }, {}},
    {"Embed", [] { return test::EmbedTool; }, "picture.blk", [] { return tools::Bytes(300, 0x41); }, {}},
};

// Where the output goes, made ready in the scratch folder.
enum class Destination { StdoutPipe, StdoutFile, LinkToFdOne, Fifo, LinkToFile, LinkToNothing };

struct Case {
  Writer writer;
  Destination destination;
};

std::string DestinationName(Destination destination) {
  switch (destination) {
    case Destination::StdoutPipe: return "DevStdoutAPipe";
    case Destination::StdoutFile: return "DevStdoutAFile";
    case Destination::LinkToFdOne: return "LinkToProcSelfFd1";
    case Destination::Fifo: return "Fifo";
    case Destination::LinkToFile: return "LinkToAFile";
    case Destination::LinkToNothing: return "LinkToANameNotMadeYet";
  }
  return "";
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.writer.name << DestinationName(c.destination); }

class SpecialOutputs : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (BbsadProgram().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  }
  faults::ChildRun RunTo(const std::string& output, const faults::ChildOptions& options = {}) {
    const Writer& writer = GetParam().writer;
    std::vector<std::string> arguments = writer.before;
    if (!writer.inputName.empty()) {
      Put(scratch_ / writer.inputName, writer.input());
      arguments.push_back((scratch_ / writer.inputName).string());
    }
    arguments.push_back(output);
    faults::ChildOptions withTimeout = options;
    withTimeout.timeout = std::chrono::seconds(30);
    return faults::RunChild(writer.program(), arguments, withTimeout);
  }
  bool OnStandardOutput() const {
    const Destination destination = GetParam().destination;
    return destination == Destination::StdoutPipe || destination == Destination::StdoutFile ||
           destination == Destination::LinkToFdOne;
  }
  faults::ScratchFolder scratch_;
};

TEST_P(SpecialOutputs, TheBytesGoThereAndThePathStaysWhatItWas) {
  // What the writer makes as a plain file.
  const faults::ChildRun plain = RunTo((scratch_ / "plain").string());
  ASSERT_EQ(plain.exitStatus, 0) << plain.standardError;
  const std::string written = Slurp(scratch_ / "plain");
  ASSERT_FALSE(written.empty());
  // On standard output the bytes come before what the writer says there.
  const std::string expected = written + (OnStandardOutput() ? plain.standardOutput : "");
  fs::remove(scratch_ / "plain");

  faults::ChildOptions options;
  std::string got;
  faults::ChildRun run;
  switch (GetParam().destination) {
    case Destination::StdoutPipe:
      run = RunTo("/dev/stdout");
      got = run.standardOutput;
      break;
    case Destination::StdoutFile:
      options.standardOutputFile = (scratch_ / "redirected").string();
      run = RunTo("/dev/stdout", options);
      got = Slurp(scratch_ / "redirected");
      fs::remove(scratch_ / "redirected");
      break;
    case Destination::LinkToFdOne:
      fs::create_symlink("/proc/self/fd/1", scratch_ / "out");
      run = RunTo((scratch_ / "out").string());
      got = run.standardOutput;
      EXPECT_TRUE(fs::is_symlink(scratch_ / "out"));
      EXPECT_EQ(fs::read_symlink(scratch_ / "out"), "/proc/self/fd/1");
      break;
    case Destination::Fifo: {
      ASSERT_EQ(mkfifo((scratch_ / "out").c_str(), 0600), 0);
      std::future<std::string> read = std::async(std::launch::async, [&] { return Slurp(scratch_ / "out"); });
      run = RunTo((scratch_ / "out").string());
      got = read.get();
      EXPECT_TRUE(fs::is_fifo(scratch_ / "out"));
      break;
    }
    case Destination::LinkToFile:
    case Destination::LinkToNothing:
      fs::create_directory(scratch_ / "real");
      if (GetParam().destination == Destination::LinkToFile) Put(scratch_ / "real" / "data", {'o', 'l', 'd'});
      fs::create_symlink("real/data", scratch_ / "out");
      run = RunTo((scratch_ / "out").string());
      got = Slurp(scratch_ / "real" / "data");
      EXPECT_TRUE(fs::is_symlink(scratch_ / "out"));
      EXPECT_EQ(fs::read_symlink(scratch_ / "out"), "real/data");
      EXPECT_EQ(Names(scratch_ / "real"), std::vector<std::string>{"data"});
      break;
  }
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(got, OnStandardOutput() ? expected : written);
  EXPECT_TRUE(fs::is_symlink("/dev/stdout")) << "/dev/stdout was replaced";
  for (const std::string& name : Names(scratch_.path())) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a temporary was left: " << name;
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Writer& writer : Writers) {
    for (Destination destination : {Destination::StdoutPipe, Destination::StdoutFile, Destination::LinkToFdOne,
                                    Destination::Fifo, Destination::LinkToFile, Destination::LinkToNothing}) {
      cases.push_back({writer, destination});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Outputs, SpecialOutputs, testing::ValuesIn(AllCases()), [](const auto& tested) {
  return tested.param.writer.name + DestinationName(tested.param.destination);
});

}  // namespace
