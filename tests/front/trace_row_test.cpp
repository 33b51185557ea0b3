// The trace's rows and their CRC-32: each column of a row, every mode's
// name, the longest row, and zlib's values at every length the frames use.
#include "front/trace_row.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "front/crc32.h"
#include "pc/frame_checksum.h"
#include "tests/support/sample_frames.h"

namespace front {
namespace {

using app_test::PatternedGraphicsFrame;
using app_test::TextFrame;

std::string RowOf(const pc::Frame& frame) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  WriteTraceRow(memory, frame);
  std::fclose(memory);
  std::string row(buffer, size);
  std::free(buffer);
  return row;
}

TEST(Crc32, MatchesTheStandardCheckValue) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
  EXPECT_EQ(Crc32({}), 0u);
}

// The trace's values are zlib's: at every length and alignment the fast
// code takes a different path for (short tails, folded blocks, 768, 4,000
// and 64,000 bytes).
TEST(Crc32, EqualsZlibsCrc32AtEveryLengthAndAlignment) {
  std::vector<uint8_t> bytes(64'000 + 64);
  uint32_t state = 12345;
  for (uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = uint8_t(state >> 24);
  }
  for (const size_t length : {size_t(1), size_t(3), size_t(15), size_t(16), size_t(17),
                              size_t(63), size_t(64), size_t(65), size_t(255), size_t(768),
                              size_t(4'000), size_t(64'000)}) {
    for (const size_t offset : {size_t(0), size_t(1), size_t(7), size_t(33)}) {
      const uint8_t* start = bytes.data() + offset;
      EXPECT_EQ(Crc32({start, length}), uint32_t(crc32_z(0, start, length)))
          << length << " bytes at " << offset;
    }
  }
}

// A CRC continued piece by piece (the software PC's pc::Crc32 with the CRC
// so far) ends where one over the whole ends, wherever the pieces break.
TEST(Crc32, ContinuedOverPiecesEqualsZlibsOverTheWhole) {
  std::vector<uint8_t> bytes(64'000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 131 + i / 251);
  const uint32_t whole = uint32_t(crc32_z(0, bytes.data(), bytes.size()));
  for (const size_t piece : {size_t(1), size_t(7), size_t(64), size_t(320), size_t(4'001)}) {
    uint32_t crc = 0;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      crc = pc::Crc32(bytes.data() + at, std::min(piece, bytes.size() - at), crc);
    }
    EXPECT_EQ(crc, whole) << "pieces of " << piece;
  }
  EXPECT_EQ(pc::Crc32(bytes.data(), 0, whole), whole) << "nothing more";
}

TEST(TraceRow, GraphicsFrameHasItsSixColumnsAndCrcs) {
  EXPECT_EQ(RowOf(*PatternedGraphicsFrame()), "12,x,11280,3,43d0cf01,8a334f06\n");
}

TEST(TraceRow, TextFrameHashesTheFourThousandTextBytes) {
  EXPECT_EQ(RowOf(*TextFrame()), "1,03h,0,0,f5a0f415,10a1c3ee\n");
}

TEST(TraceRow, NamesEveryMode) {
  const std::pair<pc::DisplayMode, std::string> cases[] = {
      {pc::DisplayMode::Unchained, "x"},
      {pc::DisplayMode::Mode13h, "13h"},
      {pc::DisplayMode::Text03h, "03h"},
      {pc::DisplayMode::Other, "other"},
  };
  for (const auto& [mode, name] : cases) EXPECT_EQ(TraceModeName(mode), name);
  auto frame = std::make_unique<pc::Frame>();
  frame->number = 4'000'000'000ull;
  frame->mode = pc::DisplayMode::Mode13h;
  frame->startAddress = 65'535;
  EXPECT_EQ(RowOf(*frame), "4000000000,13h,65535,0,f5a0f415,7dc291ab\n");
}

TEST(TraceRow, TheLongestRowFitsItsBuffer) {
  auto frame = std::make_unique<pc::Frame>();
  frame->number = UINT64_MAX;
  frame->mode = pc::DisplayMode::Other;
  frame->startAddress = UINT16_MAX;
  frame->panning = UINT8_MAX;
  char row[TraceRowCapacity];
  const size_t length = FormatTraceRow(*frame, row);
  EXPECT_EQ(std::string(row, length), "18446744073709551615,other,65535,255,f5a0f415,7dc291ab\n");
  EXPECT_EQ(RowOf(*frame), std::string(row, length));
}

}  // namespace
}  // namespace front
