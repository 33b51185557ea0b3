// Every output kind on a small disk that fills at several points of the
// run: a little way in, half way, near the end, and with all but two pages
// of the room it needs (a video's trailer, a GIF's last pictures). Each
// ends with exit status 1, one line naming the output, and nothing on the
// disk: no short file passes as written, whatever the encoder's status.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/faults/child_run.h"
#include "tests/faults/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t Page = 4096;

struct OutputKind {
  std::string name;
  std::string option;  // --trace or --record
  std::string output;  // its name on the disk
  int frames;          // enough for the output to be many pages
  bool needsFfmpeg;
};

const OutputKind Kinds[] = {
    {"Trace", "--trace", "out.csv", 3000, false},
    {"Frames", "--record", "frames", 300, false},
    {"Gif", "--record", "out.gif", 300, false},
    {"Mp4", "--record", "out.mp4", 300, true},
    {"Webm", "--record", "out.webm", 300, true},
};

// Where the disk fills: a share of the room the whole output takes, or all
// of it but two pages.
struct FillPoint {
  std::string name;
  int sixteenths;  // 0: all but two pages
};

const FillPoint Points[] = {
    {"AtOneSixteenth", 1}, {"AtAQuarter", 4}, {"AtHalf", 8}, {"AtSevenEighths", 14}, {"AllButTwoPages", 0},
};

struct Case {
  OutputKind kind;
  FillPoint point;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.kind.name << c.point.name; }

// The pages a file system of pages gives what is at `path`.
size_t PagesOf(const fs::path& path) {
  size_t pages = 0;
  const auto pagesOfFile = [](uintmax_t bytes) { return size_t((bytes + Page - 1) / Page); };
  if (fs::is_directory(path)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) pages += pagesOfFile(entry.file_size());
  } else {
    pages = pagesOfFile(fs::file_size(path));
  }
  return pages;
}

class FullDisks : public testing::TestWithParam<Case> {};

TEST_P(FullDisks, OneLineNamingTheOutputAndNothingLeft) {
  const Case& c = GetParam();
  if (faults::BbsadProgram().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  if (c.kind.needsFfmpeg && (!faults::OnPath("ffmpeg") || !faults::OnPath("ffprobe"))) {
    GTEST_SKIP() << "ffmpeg is not installed";
  }
  faults::ScratchFolder scratch;
  const std::vector<std::string> run = {"--headless", "--frames", std::to_string(c.kind.frames), c.kind.option};
  // The whole output, on a disk with room.
  std::vector<std::string> arguments = run;
  arguments.push_back((scratch / c.kind.output).string());
  const faults::ChildRun whole = faults::RunChild(faults::BbsadProgram(), arguments);
  ASSERT_EQ(whole.exitStatus, 0) << whole.standardError;
  const size_t pages = PagesOf(scratch / c.kind.output);
  ASSERT_GT(pages, 16u) << "too small an output to fill a disk at several points";

  const fs::path disk = scratch / "disk";
  fs::create_directory(disk);
  const size_t diskPages = c.point.sixteenths == 0 ? pages - 2 : std::max<size_t>(1, pages * c.point.sixteenths / 16);
  if (std::optional<std::string> reason = faults::MountSmallDisk(disk, diskPages * Page)) {
    GTEST_SKIP() << "no small disk: " << *reason;
  }
  const fs::path output = disk / c.kind.output;
  arguments = run;
  arguments.push_back(output.string());
  const faults::ChildRun full = faults::RunChild(faults::BbsadProgram(), arguments);
  SCOPED_TRACE(std::to_string(diskPages) + " of " + std::to_string(pages) + " pages");
  EXPECT_EQ(full.exitStatus, 1) << full.standardError;
  const std::string& err = full.standardError;
  EXPECT_EQ(err.rfind("bbsad: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
  EXPECT_NE(err.find(output.string() + ": "), std::string::npos) << "names the output: " << err;
  EXPECT_EQ(full.standardOutput, "");
  EXPECT_EQ(faults::ScratchFolder::EntriesBelow(disk), std::vector<std::string>{})
      << "no output and no temporary on the disk";
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const OutputKind& kind : Kinds) {
    for (const FillPoint& point : Points) cases.push_back({kind, point});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Outputs, FullDisks, testing::ValuesIn(AllCases()),
                         [](const auto& tested) { return tested.param.kind.name + tested.param.point.name; });

}  // namespace
