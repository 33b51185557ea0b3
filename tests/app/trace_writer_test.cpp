/*
 * Checks the CSV trace from the bottom up: the CRC-32 against its check value and against zlib,
 * then the row made from one frame, then whole files that are committed, abandoned or refused. Two
 * hand-built frames give known rows, and the same row strings return in the file test, so a change
 * of row format shows at both levels. RowOf catches a printed row in memory, while the TraceWriter
 * tests work in a temporary directory and look at what remains there after the writer has gone out
 * of scope.
 */
#include "app/run/trace_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/messages/fatal_error.h"
#include "tests/app/temp_directory.h"

namespace app {
namespace {

// A graphics frame: pixel i = i mod 256, DAC byte i = 7i mod 256.
std::unique_ptr<pc::Frame> PatternedGraphicsFrame() {
  auto frame = std::make_unique<pc::Frame>();
  frame->number = 12;
  frame->mode = pc::DisplayMode::Unchained;
  frame->startAddress = 11'280;
  frame->panning = 3;
  for (size_t i = 0; i < frame->pixels.size(); ++i) frame->pixels[i] = uint8_t(i);
  for (size_t i = 0; i < frame->dac.size(); ++i) frame->dac[i] = uint8_t(i * 7);
  return frame;
}

// A text frame: spaces in white on black, 'A' on blue in the corner.
std::unique_ptr<pc::Frame> TextFrame() {
  auto frame = std::make_unique<pc::Frame>();
  frame->number = 1;
  frame->mode = pc::DisplayMode::Text03h;
  // 2,000 cells are 80 x 25, two bytes each: the character at the even offset, its attribute at
  // the odd one.
  for (size_t cell = 0; cell < 2000; ++cell) {
    frame->text[cell * 2] = 0x20;
    frame->text[cell * 2 + 1] = 0x0F;
  }
  frame->text[0] = 0x41;
  frame->text[1] = 0x1E;
  frame->pixels.fill(0x55);  // not part of a text frame's CRC
  return frame;
}

std::string RowOf(const pc::Frame& frame) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  front::WriteTraceRow(memory, frame);
  // The stream must be closed before the buffer is read: open_memstream settles the pointer and
  // size only on a flush or close. The buffer is then the caller's to free.
  std::fclose(memory);
  std::string row(buffer, size);
  std::free(buffer);
  return row;
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Crc32, MatchesTheStandardCheckValue) {
  const std::string check = "123456789";
  EXPECT_EQ(front::Crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}),
            0xCBF43926u);
  // No bytes at all: the initial and final inversions of the CRC cancel out and leave 0.
  EXPECT_EQ(front::Crc32({}), 0u);
}

// The trace's values are zlib's: at every length and alignment the fast
// code takes a different path for (short tails, folded blocks, 768, 4,000
// and 64,000 bytes).
TEST(Crc32, EqualsZlibsCrc32AtEveryLengthAndAlignment) {
  // The 64 spare bytes keep the longest run inside the vector at the largest offset: 33 + 64,000
  // is below 64,064.
  std::vector<uint8_t> bytes(64'000 + 64);
  uint32_t state = 12345;
  for (uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    byte = uint8_t(state >> 24);
  }
  for (const size_t length : {size_t(1), size_t(3), size_t(15), size_t(16), size_t(17),
                              size_t(63), size_t(64), size_t(65), size_t(255), size_t(768),
                              size_t(4'000), size_t(64'000)}) {
    for (const size_t offset : {size_t(0), size_t(1), size_t(7), size_t(33)}) {
      const uint8_t* start = bytes.data() + offset;
      EXPECT_EQ(front::Crc32({start, length}), uint32_t(crc32_z(0, start, length)))
          << length << " bytes at " << offset;
    }
  }
}

TEST(TraceRow, GraphicsFrameHasItsSixColumnsAndCrcs) {
  EXPECT_EQ(RowOf(*PatternedGraphicsFrame()), "12,x,11280,3,43d0cf01,8a334f06\n");
}

TEST(TraceRow, TextFrameHashesTheFourThousandTextBytes) {
  // TextFrame leaves the DAC untouched, so its CRC, f5a0f415, is the one that returns in the later
  // rows whose DAC is also unset.
  EXPECT_EQ(RowOf(*TextFrame()), "1,03h,0,0,f5a0f415,10a1c3ee\n");
}

TEST(TraceRow, NamesEveryMode) {
  const std::pair<pc::DisplayMode, std::string> cases[] = {
      {pc::DisplayMode::Unchained, "x"},
      {pc::DisplayMode::Mode13h, "13h"},
      {pc::DisplayMode::Text03h, "03h"},
      {pc::DisplayMode::Other, "other"},
  };
  for (const auto& [mode, name] : cases) EXPECT_EQ(front::TraceModeName(mode), name);
  auto frame = std::make_unique<pc::Frame>();
  // Above 2,147,483,647, so a number squeezed through a signed 32-bit integer would print wrongly.
  frame->number = 4'000'000'000ull;
  frame->mode = pc::DisplayMode::Mode13h;
  frame->startAddress = 65'535;
  EXPECT_EQ(RowOf(*frame), "4000000000,13h,65535,0,f5a0f415,7dc291ab\n");
}

TEST(TraceRow, TheLongestRowFitsItsBuffer) {
  auto frame = std::make_unique<pc::Frame>();
  // Each column is at its widest: 20 digits, the five letters of "other", 5 and 3 digits and two
  // CRCs of 8, which with five commas and the line feed make 55 characters.
  frame->number = UINT64_MAX;
  frame->mode = pc::DisplayMode::Other;
  frame->startAddress = UINT16_MAX;
  frame->panning = UINT8_MAX;
  char row[front::TraceRowCapacity];
  const size_t length = front::FormatTraceRow(*frame, row);
  EXPECT_EQ(std::string(row, length), "18446744073709551615,other,65535,255,f5a0f415,7dc291ab\n");
  EXPECT_EQ(RowOf(*frame), std::string(row, length));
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
    // The scope ends without Commit, so the destructor alone has to remove the temporary and leave
    // the old file as it was.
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
      // The constructor itself must throw, before a row is consumed; reaching the next statement
      // counts as a failure.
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
