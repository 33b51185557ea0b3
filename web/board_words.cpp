#include "web/board_words.h"

#include <string_view>

#include "tools/art/end_screen.h"
#include "tools/pages/text_pages.h"

namespace web {
namespace {

// One line of `width` characters, every `step` bytes from `line`, with what
// is not printable ASCII as a space; trimmed, empty when blank.
std::string Line(const uint8_t* line, size_t width, size_t step) {
  std::string text;
  for (size_t at = 0; at < width * step; at += step) {
    text += line[at] >= 0x20 && line[at] <= 0x7E ? char(line[at]) : ' ';
  }
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AddLines(const tools::Bytes& block, size_t width, size_t step, std::string& text) {
  for (size_t at = 0; at + width * step <= block.size(); at += width * step) {
    const std::string line = Line(block.data() + at, width, step);
    if (!line.empty()) text += line + '\n';
  }
}

}  // namespace

BoardWords WordsOfBoard(const tools::Board& board) {
  BoardWords words;
  AddLines(board.textPages, tools::PageLineWidth, 1, words.text);
  words.title = words.text.empty() ? "bbsad" : words.text.substr(0, words.text.find('\n'));
  words.text += '\n';
  // The end screen: a character and its attribute for each place.
  AddLines(board.endScreen, tools::ScreenColumns, 2, words.text);
  while (!words.text.empty() && words.text.back() == '\n') words.text.pop_back();
  return words;
}

}  // namespace web
