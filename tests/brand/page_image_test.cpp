// The web page from a page image: the board file in the slot (base64), the
// pages' first line as the title, the page's size limit; images that are
// not ours refused.
#include <gtest/gtest.h>

#include "tests/brand/sample_board.h"
#include "tools/board/board_file.h"
#include "tools/board/page_image.h"
#include "tools/pages/text_pages.h"

namespace {

using tools::Board;
using tools::Bytes;

// Puts sample boards into a tiny page and reads them back out of the HTML. Image() builds the page
// around a slot, PlaceBoardInPageImage fills it, and FromBase64 undoes the encoding so that the
// result can be compared with EncodeBoardFile. Slot must match the tag the placing code looks for.
const std::string Slot = "<script type=\"application/x-bbsad-board\" id=\"board\"></script>";

std::string Image(const std::string& slot = Slot) {
  return "<!DOCTYPE html>\n<html><head><title>bbsad</title></head><body>\n" + slot +
         "\n<script>var program;</script></body></html>\n";
}

// RFC 4648 base64 back to bytes, as the page's atob() reads it.
Bytes FromBase64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Bytes bytes;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    // Each character adds six bits at the low end, and a byte is taken once eight are waiting. For
    // TW, 19 and 22 give 1238 with 12 bits; shifted right by 4 that is 77, the letter M, and 4
    // bits wait. Bits already used stay above and fall away in the cast or off the top.
    group = group << 6 | static_cast<uint32_t>(alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(group >> bits));
    }
  }
  return bytes;
}

Bytes PagesWithLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return tools::CompileTextPages(Bytes(text.begin(), text.end())).value();
}

TEST(PageImage, TheBoardFileGoesIntoTheSlotAndTheFirstLineIntoTheTitle) {
  Board board = brand_test::SampleBoard(true);
  board.textPages = PagesWithLines({"", "  The <Night> & Day BBS  ", "second"});
  tools::Result<std::string> page = tools::PlaceBoardInPageImage(Image(), board);
  ASSERT_TRUE(page.ok()) << page.problem().rule;
  const std::string start = "<script type=\"application/x-bbsad-board\" id=\"board\">";
  size_t slot = page.value().find(start) + start.size();
  // Searched from the slot onward, so this is the tag that closes the slot and not one before it.
  size_t end = page.value().find("</script>", slot);
  EXPECT_EQ(FromBase64(page.value().substr(slot, end - slot)), tools::EncodeBoardFile(board));
  // The blank first line is passed over, the outer spaces are trimmed and the markup characters
  // escaped.
  EXPECT_NE(page.value().find("<title>The &lt;Night&gt; &amp; Day BBS</title>"), std::string::npos)
      << page.value().substr(0, 120);
  EXPECT_EQ(page.value().substr(end), "</script>\n<script>var program;</script></body></html>\n");
}

TEST(PageImage, TitleOfBlankPagesIsTheProgramsName) {
  EXPECT_EQ(tools::PageTitle(Bytes(840, ' ')), "bbsad");
  // Four blank lines do not end the search; the fifth line still gives the title.
  EXPECT_EQ(tools::PageTitle(PagesWithLines({"", "", "", "", "Page two"})), "Page two");
}

TEST(PageImage, APageOverTheLimitIsRefusedInBytes) {
  Board board = brand_test::SampleBoard();
  // The padding alone is as long as the limit, so the page is too large whatever the board's size.
  std::string image = Image() + std::string(tools::LargestPage, ' ');
  tools::Result<std::string> page = tools::PlaceBoardInPageImage(image, board);
  ASSERT_FALSE(page.ok());
  // rfind with position 0 matches only at the start, which makes it a prefix test.
  EXPECT_EQ(page.problem().rule.rfind("the page would be ", 0), 0u) << page.problem().rule;
  EXPECT_NE(page.problem().rule.find("more than its 262,144: "), std::string::npos) << page.problem().rule;
}

TEST(PageImage, ImagesThatAreNotOursAreRefused) {
  // In turn: no slot, two slots, and a title whose seven-character opening tag is cut out.
  for (const std::string& image : {std::string("<html><title>x</title><body></body></html>"),
                                   Image(Slot + Slot), Image(Slot).erase(Image(Slot).find("<title>"), 7)}) {
    tools::Result<std::string> page = tools::PlaceBoardInPageImage(image, brand_test::SampleBoard());
    ASSERT_FALSE(page.ok()) << image;
    EXPECT_EQ(page.problem().rule.rfind("is not a usable page image: ", 0), 0u) << page.problem().rule;
  }
}

}  // namespace
