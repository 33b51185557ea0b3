// The picture decoder: tokens, plane boundaries, the header, short blocks.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "program/scene/picture.h"
#include "tests/program/machine_fixture.h"

namespace {

// A block with any header, a zero palette and the given stream.
std::vector<uint8_t> Block(const std::vector<uint8_t>& stream, uint8_t headerByte = 'B') {
  std::vector<uint8_t> block(PictureStreamOffset, 0);
  block[0] = block[1] = block[2] = headerByte;
  block[3] = 1;
  block.insert(block.end(), stream.begin(), stream.end());
  return block;
}

uint16_t Size(const std::vector<uint8_t>& block) {
  return static_cast<uint16_t>(block.size());
}

// Appends one plane of 200 rows coded as all-zero rows.
void AppendZeroPlane(std::vector<uint8_t>& stream) {
  for (int row = 0; row < 200; ++row) {
    stream.insert(stream.end(), {0xFF, 0x00, 0xFF, 0x00, 0xE2, 0x00});
  }
}

TEST(DecodePlane, TokensGiveTheirBytes) {
  test::UnchainedMachine machine;
  std::vector<uint8_t> block = Block({0xC5, 0x07, 0x12, 0xC0, 0xC1, 0xFE});
  SetWritePlane(2);
  uint16_t cursor = DecodePlaneOf(block.data(), Size(block), PictureStreamOffset, 8);
  EXPECT_EQ(cursor, PictureStreamOffset + 6);
  const uint8_t expected[] = {7, 7, 7, 7, 7, 0x12, 0xC0, 0xFE};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(machine.Pixel(2, static_cast<uint16_t>(PictureStartOffset + i)), expected[i]) << i;
  }
  EXPECT_EQ(machine.Pixel(2, PictureStartOffset + 8), 0);
  EXPECT_EQ(machine.Pixel(1, PictureStartOffset), 0) << "only the selected plane is written";
}

TEST(DecodePlane, RunLengthsOneAndSixtyThree) {
  struct Case {
    uint8_t token;
    uint16_t length;
  };
  for (Case c : {Case{0xC1, 1}, Case{0xFF, 63}, Case{0xE2, 34}}) {
    test::UnchainedMachine machine;
    std::vector<uint8_t> block = Block({c.token, 0x2A});
    SetWritePlane(0);
    DecodePlaneOf(block.data(), Size(block), PictureStreamOffset, c.length);
    for (uint16_t i = 0; i < c.length; ++i) {
      ASSERT_EQ(machine.Pixel(0, static_cast<uint16_t>(PictureStartOffset + i)), 0x2A);
    }
    EXPECT_EQ(machine.Pixel(0, static_cast<uint16_t>(PictureStartOffset + c.length)), 0)
        << "token " << int(c.token);
  }
}

TEST(DecodePicture, RunPastThePlaneEndIsWrittenWholeAndTheNextPlaneFollowsIt) {
  test::UnchainedMachine machine;
  // Plane 0: 31,999 bytes of 1 (507 runs of 63 and a run of 58), then a run
  // of 63 bytes of 9 that passes the mark by 62.
  std::vector<uint8_t> stream;
  for (int i = 0; i < 507; ++i) {
    stream.insert(stream.end(), {0xFF, 1});
  }
  stream.insert(stream.end(), {192 + 58, 1});
  stream.insert(stream.end(), {0xFF, 9});
  // Planes 1..3: literal 5 then zero runs to fill.
  for (int p = 1; p < 4; ++p) {
    stream.push_back(5);
    AppendZeroPlane(stream);
  }
  std::vector<uint8_t> block = Block(stream);
  DecodePictureOf(block.data(), Size(block));
  EXPECT_EQ(machine.Pixel(0, 38398), 1);
  EXPECT_EQ(machine.Pixel(0, 38399), 9);
  EXPECT_EQ(machine.Pixel(0, 38461), 9) << "the last byte of the overrun";
  EXPECT_EQ(machine.Pixel(0, 38462), 0);
  for (uint8_t p = 1; p < 4; ++p) {
    EXPECT_EQ(machine.Pixel(p, PictureStartOffset), 5) << "plane " << int(p);
    EXPECT_EQ(machine.Pixel(p, PictureStartOffset + 1), 0);
  }
}

TEST(DecodePicture, HeaderBytesDoNotMatter) {
  std::vector<uint8_t> stream;
  for (int p = 0; p < 4; ++p) {
    stream.insert(stream.end(), {0xC3, static_cast<uint8_t>(p + 1)});
    for (int i = 0; i < 31997; i += 63) {
      uint8_t n = static_cast<uint8_t>(std::min(63, 31997 - i));
      stream.insert(stream.end(), {static_cast<uint8_t>(192 + n), 0});
    }
  }
  std::array<uint8_t, 4> first{};
  for (uint8_t header : {uint8_t{'A'}, uint8_t{0xFF}, uint8_t{0}}) {
    test::UnchainedMachine machine;
    std::vector<uint8_t> block = Block(stream, header);
    DecodePictureOf(block.data(), Size(block));
    std::array<uint8_t, 4> got{};
    for (uint8_t p = 0; p < 4; ++p) {
      got[p] = machine.Pixel(p, PictureStartOffset + 2);
    }
    if (header == 'A') {
      first = got;
      EXPECT_EQ(got, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    }
    EXPECT_EQ(got, first) << "header byte " << int(header);
  }
}

TEST(DecodePicture, ShortBlockStopsAtItsEnd) {
  // A stream that ends inside plane 1, and one whose last token is a run
  // without its value byte: nothing past the block is read (the vector is
  // exactly the block, so a read past it is caught by the sanitizers), and
  // the decode ends.
  for (const std::vector<uint8_t>& stream :
       {std::vector<uint8_t>{0xFF, 3, 0xFF, 3}, std::vector<uint8_t>{7, 0xFF}}) {
    test::UnchainedMachine machine;
    std::vector<uint8_t> block = Block(stream);
    block.shrink_to_fit();
    DecodePictureOf(block.data(), Size(block));
    EXPECT_EQ(machine.Pixel(0, PictureStartOffset), stream[0] == 7 ? 7 : 3);
    EXPECT_EQ(machine.Pixel(1, PictureStartOffset), 0);
  }
  // A block that holds no stream at all.
  test::UnchainedMachine machine;
  std::vector<uint8_t> header = Block({});
  EXPECT_EQ(DecodePlaneOf(header.data(), Size(header), PictureStreamOffset, PlaneBytes),
            PictureStreamOffset);
}

TEST(DecodePicture, BuiltInBlockFillsExactlyRowsFortyTo239) {
  test::UnchainedMachine machine;
  // Mark the bytes around the picture, which the decode must not touch.
  for (uint8_t p = 0; p < 4; ++p) {
    machine.PutPixel(p, PictureStartOffset - 1, 0xAA);
    machine.PutPixel(p, PictureStartOffset + PlaneBytes, 0xAA);
  }
  uint16_t cursor = PictureStreamOffset;
  for (uint8_t p = 0; p < 4; ++p) {
    SetWritePlane(p);
    cursor = DecodePlaneOf(PictureBlock, PictureBlockSize, cursor, PlaneBytes);
  }
  EXPECT_EQ(cursor, PictureBlockSize) << "the cursor ends exactly at the block's end";
  for (uint8_t p = 0; p < 4; ++p) {
    EXPECT_EQ(machine.Pixel(p, PictureStartOffset - 1), 0xAA);
    EXPECT_EQ(machine.Pixel(p, PictureStartOffset + PlaneBytes), 0xAA);
  }
}

}  // namespace
