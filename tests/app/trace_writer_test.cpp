// The trace file: the header and rows appear together when the run commits,
// nothing when it does not, and a path that cannot be written is one line.
#include "app/run/trace_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/messages/fatal_error.h"
#include "tests/support/sample_frames.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

using app_test::PatternedGraphicsFrame;
using app_test::TextFrame;

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TraceWriter, CommitLeavesHeaderAndRowsAndNoTemporary) {
  app_test::TempDirectory directory;
  const auto path = directory / "run.csv";
  {
    TraceWriter trace(path);
    EXPECT_FALSE(std::filesystem::exists(path));  // only the temporary so far
    trace.Consume(*TextFrame());
    trace.Consume(*PatternedGraphicsFrame());
    trace.Commit();
  }
  EXPECT_EQ(Slurp(path),
            "frame,mode,start_address,panning,dac_crc32,screen_crc32\n"
            "1,03h,0,0,f5a0f415,10a1c3ee\n"
            "12,x,11280,3,43d0cf01,8a334f06\n");
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"run.csv"});
}

TEST(TraceWriter, UncommittedTraceLeavesNothingAndKeepsAnOldFile) {
  app_test::TempDirectory directory;
  const auto path = directory / "run.csv";
  std::ofstream(path) << "old\n";
  {
    TraceWriter trace(path);
    trace.Consume(*TextFrame());
  }
  EXPECT_EQ(Slurp(path), "old\n");
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"run.csv"});
}

TEST(TraceWriter, UnwritablePathsFailWithOneLineNamingThePath) {
  app_test::TempDirectory directory;
  const std::filesystem::path cases[] = {
      directory / "missing" / "run.csv",  // no such directory
      directory.path(),                   // a directory
      "/proc/bbsad-trace.csv",            // refused even to root
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path.string());
    try {
      TraceWriter trace(path);
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
  EXPECT_TRUE(directory.Entries().empty());
}

}  // namespace
}  // namespace app
