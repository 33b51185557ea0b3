#include "web/board_words.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/art/end_screen.h"
#include "tools/pages/text_pages.h"

namespace web {
namespace {

// 21 lines of 40 characters, the given ones first, the rest blank.
tools::Bytes Pages(std::initializer_list<std::string> lines) {
  tools::Bytes pages(TextPagesBytes, ' ');
  size_t at = 0;
  for (const std::string& line : lines) {
    std::copy(line.begin(), line.end(), pages.begin() + at);
    at += tools::PageLineWidth;
  }
  return pages;
}

// A blank end screen with `text` at the start of `row`, in white on blue.
tools::Bytes EndScreen(int row, std::string_view text) {
  tools::Bytes screen;
  for (size_t place = 0; place < EndScreenBytes / 2; ++place) {
    screen.push_back(tools::BlankCharacter);
    screen.push_back(tools::BlankAttribute);
  }
  for (size_t column = 0; column < text.size(); ++column) {
    screen[2 * (size_t(row) * tools::ScreenColumns + column)] = uint8_t(text[column]);
    screen[2 * (size_t(row) * tools::ScreenColumns + column) + 1] = 0x1F;
  }
  return screen;
}

TEST(BoardWords, TheTitleIsThePagesFirstLineThatIsNotBlankTrimmed) {
  const struct {
    tools::Bytes pages;
    std::string title;
  } cases[] = {
      {Pages({"THE LANTERN ROOM BBS", "second"}), "THE LANTERN ROOM BBS"},
      {Pages({"", "", "    centred name    "}), "centred name"},
      {Pages({}), "bbsad"},
  };
  for (const auto& [pages, title] : cases) {
    tools::Board board{{}, pages, EndScreen(0, ""), false};
    EXPECT_EQ(WordsOfBoard(board).title, title);
  }
}

TEST(BoardWords, TheTextHoldsThePagesAndTheEndScreensLinesNotBlank) {
  // Box drawing (C4h, B3h) and a smiley (01h) are not words: spaces.
  const std::string row = "\xB3 Call us: +1 555 0142 \x01\xC4\xC4\xB3";
  tools::Board board{{}, Pages({"NAME", "", "  open 24 hours "}), EndScreen(3, row), false};
  EXPECT_EQ(WordsOfBoard(board).text, "NAME\nopen 24 hours\n\nCall us: +1 555 0142");
}

}  // namespace
}  // namespace web
