// What a run's outputs ask of each displayed frame: without --trace and
// --record nothing reads one, so none is composed, and the frames are still
// counted for the message after a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/cli/options.h"
#include "app/messages/status_line.h"
#include "app/run/outputs.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

pc::FrameWanted Wanted(const Outputs& outputs, uint64_t number) {
  pc::FrameWanted wanted = pc::FrameWanted::No;
  for (front::FrameSink* sink : outputs.sinks()) {
    wanted = std::max(wanted, sink->WantsFrame(number, 0));
  }
  return wanted;
}

TEST(Outputs, WithoutTraceOrRecordingNoFrameIsReadButEachIsCounted) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  StatusLine status(stream, false);
  Outputs outputs(Options{}, status);
  EXPECT_FALSE(outputs.ReadsFrames());
  for (uint64_t number = 1; number <= 3; ++number) {
    EXPECT_EQ(Wanted(outputs, number), pc::FrameWanted::No) << "frame " << number;
  }
  EXPECT_EQ(outputs.frames(), 3u);
  outputs.CountUnread(10);  // the end screen's refreshes, not composed
  EXPECT_EQ(outputs.frames(), 10u);
  std::fclose(stream);
}

TEST(Outputs, ATraceReadsTheChecksumsOfEveryFrame) {
  app_test::TempDirectory directory;
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  StatusLine status(stream, false);
  Options options;
  options.tracePath = directory / "t.csv";
  Outputs outputs(options, status);
  EXPECT_TRUE(outputs.ReadsFrames());
  EXPECT_EQ(Wanted(outputs, 1), pc::FrameWanted::Checksums);
  std::fclose(stream);
}

}  // namespace
}  // namespace app
