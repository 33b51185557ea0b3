// The pieces around ffmpeg: finding it on the PATH, its arguments, the
// child process fed through a pipe, and the background thread that codes
// the window's recordings; and the progress line on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/messages/fatal_error.h"
#include "app/messages/status_line.h"
#include "app/record/background_recording.h"
#include "app/record/encoder_process.h"
#include "app/record/executable_search.h"
#include "app/record/video_recorder.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which then
// fails the caller's comparison.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void MakeFile(const std::filesystem::path& path, mode_t mode) {
  // The unnamed stream is closed at the end of this statement, so the file is complete before its
  // mode is set. Using chmod makes the mode exact whatever the umask.
  std::ofstream(path) << "#!/bin/sh\n";
  chmod(path.c_str(), mode);
}

TEST(FindExecutable, TheFirstExecutableFileOnThePath) {
  app_test::TempDirectory directory;
  for (const char* folder : {"a", "b", "c", "d"}) std::filesystem::create_directory(directory / folder);
  MakeFile(directory / "b" / "tool", 0644);  // not executable
  std::filesystem::create_directory(directory / "c" / "tool");  // a directory
  MakeFile(directory / "d" / "tool", 0755);
  MakeFile(directory / "a" / "other", 0755);
  // The folders are searched in this order, with an empty entry after the first. For "tool", a has
  // no such file, b's lacks the execute bit and c's is a directory, although directories normally
  // carry that bit too; d's is the first that counts.
  const std::string path = (directory / "a").string() + "::" + (directory / "b").string() + ":" +
                           (directory / "c").string() + ":" + (directory / "d").string();
  EXPECT_EQ(FindExecutable("tool", path), directory / "d" / "tool");
  EXPECT_EQ(FindExecutable("other", path), directory / "a" / "other");
  EXPECT_EQ(FindExecutable("missing", path), std::nullopt);
  EXPECT_EQ(FindExecutable("tool", ""), std::nullopt);
}

TEST(FfmpegArguments, RawRgbInAtTheAdaptersExactRateAndYuv420pOut) {
  for (const RecordFormat format : {RecordFormat::Mp4, RecordFormat::Webm}) {
    const std::vector<std::string> arguments =
        FfmpegArguments(format, {960, 720}, "/tmp/out dir/-x.tmp");
    // Gives the argument after an option, or an empty string if the option is absent or last, so
    // that a missing option fails the comparison instead of reading past the end.
    const auto after = [&](const std::string& option) {
      const auto at = std::find(arguments.begin(), arguments.end(), option);
      return at == arguments.end() || at + 1 == arguments.end() ? std::string() : *(at + 1);
    };
    // The rate, about 70.09 frames a second, goes over as a fraction, so no decimal rounding can
    // make a long recording drift.
    EXPECT_EQ(after("-framerate"), "25175000/359200");
    EXPECT_EQ(after("-video_size"), "960x720");
    EXPECT_EQ(after("-pixel_format"), "rgb24");
    EXPECT_EQ(after("-i"), "pipe:0");
    EXPECT_EQ(after("-pix_fmt"), "yuv420p");
    EXPECT_EQ(after("-c:v"), format == RecordFormat::Mp4 ? "libx264" : "libvpx-vp9");
    // One argument, read as a file whatever its characters.
    EXPECT_EQ(arguments.back(), "file:/tmp/out dir/-x.tmp");
  }
}

TEST(EncoderProcess, FeedsItsStandardInputAndReportsHowItEnded) {
  app_test::TempDirectory directory;
  const auto out = directory / "copy";
  {
    // sh -c with its own arguments: no shell ever sees our text.
    EncoderProcess process("/bin/sh", "test", {"-c", "cat > \"$0\"", out.string()});
    // The shell takes the first argument after the script as $0, so the output path arrives as
    // data. The text holds a command substitution and backquotes, which come back unchanged only
    // if they travel through the pipe as plain bytes.
    const std::string text = "frames; $(not run) `nor this`\n";
    process.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // cat ends only when its input is closed, so the copy can be compared only after Finish has
    // closed the pipe and waited for the child.
    process.Finish();
    EXPECT_EQ(Slurp(out), text);
  }
  {
    // This child reads all its input, so the failure shows only in its exit status. The expected
    // message joins the given label, the program's name without its folder, the status and what
    // the child wrote to standard error.
    EncoderProcess failing("/bin/sh", "recording x.mp4", {"-c", "cat >/dev/null; echo 'Unknown encoder' >&2; exit 3"});
    try {
      failing.Finish();
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.what(), "recording x.mp4: sh failed (exit status 3): Unknown encoder");
    }
  }
}

TEST(EncoderProcess, AReaderThatStoppedIsAnErrorNotASignal) {
  EncoderProcess quitter("/bin/sh", "recording x.mp4", {"-c", "echo 'cannot open' >&2; exit 1"});
  // One mebibyte is more than a pipe normally buffers, and it is written up to 64 times, so some
  // write must meet the closed end. By default that raises SIGPIPE, which would kill the whole
  // test program instead of throwing.
  const std::vector<uint8_t> frame(1 << 20, 0);
  EXPECT_THROW(
      {
        for (int i = 0; i < 64; ++i) quitter.Write(frame.data(), frame.size());
      },
      FatalError);
}

TEST(EncoderProcess, DestroyedUnfinishedItStopsTheChild) {
  app_test::TempDirectory directory;
  const auto marker = directory / "finished";
  {
    // A destructor that let the script run to its end would return after half a minute with the
    // marker in place.
    EncoderProcess sleeper("/bin/sh", "test", {"-c", "sleep 30; touch \"$0\"", marker.string()});
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// Stands in for a real recording and notes what reaches it. The check comes before the push, so
// the frame that fails is not in the list.
struct Numbers final : Recording {
  void Consume(const pc::Frame& frame) override {
    if (frame.number == failAt) throw FatalError("disk full");
    numbers.push_back(frame.number);
  }
  void Commit() override { committed = true; }
  std::vector<uint64_t> numbers;
  // 0 means never, because the tests number their frames from 1.
  uint64_t failAt = 0;
  bool committed = false;
};

TEST(BackgroundRecording, EveryFrameInOrderThenTheCommit) {
  auto numbers = std::make_unique<Numbers>();
  // Taken before the move: ownership passes to background but the object stays where it is, so the
  // reference is valid for as long as background lives.
  Numbers& seen = *numbers;
  BackgroundRecording background(std::move(numbers));
  auto frame = std::make_unique<pc::Frame>();
  for (uint64_t number = 1; number <= 500; ++number) {
    // The same frame is renumbered at once, so a queue that kept only its address would hand on
    // repeated or skipped numbers.
    frame->number = number;
    background.Consume(*frame);
  }
  background.Commit();
  // The list is filled on another thread and read here without a lock, which relies on Commit
  // returning only when that thread has finished with it.
  ASSERT_EQ(seen.numbers.size(), 500u);
  for (uint64_t number = 1; number <= 500; ++number) EXPECT_EQ(seen.numbers[number - 1], number);
  EXPECT_TRUE(seen.committed);
}

TEST(BackgroundRecording, AnErrorOnTheThreadComesOutAndNothingIsCommitted) {
  auto numbers = std::make_unique<Numbers>();
  numbers->failAt = 3;
  Numbers& seen = *numbers;
  BackgroundRecording background(std::move(numbers));
  auto frame = std::make_unique<pc::Frame>();
  bool thrown = false;
  try {
    // How far the loop gets depends on timing: the error from frame 3 may surface in any later
    // Consume or only in Commit. What the recording has seen does not vary: 1 and 2, and nothing
    // after the failure.
    for (uint64_t number = 1; number <= 200; ++number) {
      frame->number = number;
      background.Consume(*frame);
    }
    background.Commit();
  } catch (const FatalError& error) {
    thrown = true;
    EXPECT_STREQ(error.what(), "disk full");
  }
  EXPECT_TRUE(thrown);
  EXPECT_FALSE(seen.committed);
  EXPECT_EQ(seen.numbers, (std::vector<uint64_t>{1, 2}));
}

// Gives each test a stream that writes to memory. The C library allocates and may move the buffer
// as it grows, so buffer_ and size_ are up to date only after a flush or a close.
class StatusLineTest : public testing::Test {
 protected:
  StatusLineTest() { stream_ = open_memstream(&buffer_, &size_); }
  ~StatusLineTest() override {
    // Closing comes first because it may still write to the buffer; freeing the memory afterwards
    // is the caller's duty.
    std::fclose(stream_);
    std::free(buffer_);
  }
  std::string Written() {
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }
  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

TEST_F(StatusLineTest, OnATerminalProgressIsRewrittenInPlaceAndErasedBeforeALine) {
  using Clock = StatusLine::Clock;
  // Every time is passed in as an argument, so the test steps through the intervals without
  // sleeping.
  const Clock::time_point start{};
  {
    StatusLine status(stream_, true, start);
    EXPECT_FALSE(status.ProgressDue(start + StatusLine::QuietStart / 2));  // a quick run says nothing
    const auto first = start + StatusLine::QuietStart;
    ASSERT_TRUE(status.ProgressDue(first));
    status.Progress("frame 100", first);
    EXPECT_FALSE(status.ProgressDue(first + StatusLine::UpdateInterval / 2));
    ASSERT_TRUE(status.ProgressDue(first + StatusLine::UpdateInterval));
    status.Progress("frame 110", first + StatusLine::UpdateInterval);
    status.Say("done");
    // Say has just erased the progress text, yet this stays true: it tells that progress has been
    // shown, not that it is on the screen now.
    EXPECT_TRUE(status.progressShown());
    status.Progress("frame 120", first + 2 * StatusLine::UpdateInterval);
  }  // erased on the way out
  // Each progress text is preceded by a carriage return and an erase to the end of the line, so a
  // shorter text leaves no remains of a longer one. The last pair comes from the destructor.
  EXPECT_EQ(Written(), "\r\x1b[Kframe 100\r\x1b[Kframe 110\r\x1b[Kdone\n\r\x1b[Kframe 120\r\x1b[K");
}

TEST_F(StatusLineTest, ElsewhereOnlyWholeLines) {
  const StatusLine::Clock::time_point start{};
  {
    StatusLine status(stream_, false, start);
    EXPECT_FALSE(status.ProgressDue(start + std::chrono::seconds(5)));
    // Called although it is not due: even then nothing may be written, since a log file or pipe
    // cannot take a line back.
    status.Progress("frame 100", start + std::chrono::seconds(5));
    status.Say("saved");
    EXPECT_FALSE(status.progressShown());
  }
  EXPECT_EQ(Written(), "saved\n");
}

}  // namespace
}  // namespace app
