// UTF-8 exports: which files are taken as UTF-8, the code points that map to
// code page 437, and the refusal of one that does not, at its row and column.
#include <gtest/gtest.h>

#include <string>

#include "host/code_page_437.h"
#include "tools/art/end_screen.h"
#include "tools/common/utf8_text.h"

namespace {

using tools::Bytes;

std::optional<tools::Utf8Conversion> Convert(const std::string& text) {
  return tools::ConvertUtf8ToCp437(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Utf8Text, OnlyValidUtf8BeyondAsciiIsConverted) {
  // Both kinds of input give no value: bytes that need no conversion and bytes that are not valid
  // UTF-8. The result alone does not tell which it was.
  EXPECT_FALSE(Convert("plain ASCII\r\n\x1b[1mart")) << "ASCII is the same in code page 437";
  EXPECT_FALSE(Convert("\xdb\xdb\xb2\xb1")) << "code page 437 blocks";
  EXPECT_FALSE(Convert("\xc3")) << "a sequence cut short";
  EXPECT_FALSE(Convert("\xc0\x80")) << "an overlong form";
  EXPECT_FALSE(Convert("\xed\xa0\x80")) << "a surrogate";
  EXPECT_FALSE(Convert("\xf4\x90\x80\x80")) << "beyond U+10FFFF";
  // The literal is split because a hex escape takes in every hex digit after it, so the A would
  // join the \x91. The offsets say where each character starts in the source: two blocks of 3
  // bytes, A at 6, the two-byte é at 7.
  std::optional<tools::Utf8Conversion> blocks = Convert("\xe2\x96\x88\xe2\x96\x91" "A\xc3\xa9");
  ASSERT_TRUE(blocks);
  EXPECT_EQ(blocks->text, (Bytes{0xDB, 0xB0, 'A', 0x82}));
  EXPECT_EQ(blocks->sourceOffsets, (std::vector<uint32_t>{0, 3, 6, 7}));
  EXPECT_FALSE(blocks->unmapped);
}

TEST(Utf8Text, EveryCodePage437GlyphMapsBack) {
  for (int code = 1; code < 256; ++code) {
    char32_t point = host::Cp437ToUnicode[static_cast<size_t>(code)];
    if (point < 0x80) {
      EXPECT_EQ(point, static_cast<char32_t>(code)) << code;
      continue;
    }
    EXPECT_EQ(host::Cp437OfUnicode(point), code) << std::hex << code;
  }
  EXPECT_EQ(host::Cp437OfUnicode(U' '), 0x20);
  // The loop tries one code point for each code, so a second point sharing a code needs its own
  // check.
  EXPECT_EQ(host::Cp437OfUnicode(0x03B2), 0xE1) << "beta for the sharp s";
  EXPECT_EQ(host::Cp437OfUnicode(0x1F600), std::nullopt);
}

TEST(Utf8Text, AByteOrderMarkIsDropped) {
  std::optional<tools::Utf8Conversion> marked = Convert("\xef\xbb\xbfok");
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->text, (Bytes{'o', 'k'}));
  // Offsets count from the start of the input, mark included, so the first letter is at 3.
  EXPECT_EQ(marked->sourceOffsets, (std::vector<uint32_t>{3, 4}));
}

TEST(Utf8Text, ACharacterWithoutACodeIsRefusedAtItsRowAndColumn) {
  // The euro sign starts at byte 17: 6 bytes of blocks, 2 of line end, 7 of escape sequence, 2
  // spaces. The escape takes no cell, so the column is 2, counted from 0.
  std::string text = "\xe2\x96\x88\xe2\x96\x88\r\n\x1b[1;31m  \xe2\x82\xac";  // two blocks, then the euro sign
  tools::Result<tools::ImportedScreen> screen =
      tools::ImportEndScreen(Bytes(text.begin(), text.end()), tools::ScreenFormat::Ans);
  ASSERT_FALSE(screen.ok());
  EXPECT_EQ(screen.problem(), (tools::Problem{"row 1, column 2 (byte 17)",
                                              "the file is UTF-8 and its character U+20AC has no code page 437 "
                                              "form; replace it (--replace takes the nearest form), or save the art "
                                              "in code page 437"}));
}

}  // namespace
