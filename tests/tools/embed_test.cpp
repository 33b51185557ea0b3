// The embedder's initializer-list text: exact form, and every byte back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/common/embed.h"

namespace {

using tools::Bytes;

TEST(EmbedBytes, SixteenNumbersALineEachFollowedByAComma) {
  Bytes bytes;
  // Multiples of 15 end exactly at 255, and 18 of them fill one line of 16 with 2 left over, so a
  // short last line is checked too.
  for (int i = 0; i < 18; ++i) {
    bytes.push_back(static_cast<uint8_t>(i * 15));
  }
  tools::Result<std::string> text = tools::EmbedBytes(bytes);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(),
            "0x00, 0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78, 0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1,\n"
            "0xf0, 0xff,\n");
}

TEST(EmbedBytes, EveryByteReadsBackInOrder) {
  Bytes bytes;
  for (int i = 0; i < 1000; ++i) {
    bytes.push_back(static_cast<uint8_t>(i * 7 + i / 256));
  }
  tools::Result<std::string> text = tools::EmbedBytes(bytes);
  ASSERT_TRUE(text.ok());
  std::istringstream in(text.value());
  Bytes back;
  std::string number;
  // std::ws skips the space or line end after each comma. After the last comma it runs to the end
  // of the text, so getline fails and no empty number reaches stoi.
  while (std::getline(in >> std::ws, number, ',')) {
    back.push_back(static_cast<uint8_t>(std::stoi(number, nullptr, 16)));
  }
  EXPECT_EQ(back, bytes);
}

TEST(EmbedBytes, RefusesAnEmptyInput) {
  tools::Result<std::string> text = tools::EmbedBytes({});
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.problem(), (tools::Problem{"", "is empty, there is nothing to embed"}));
}

}  // namespace
