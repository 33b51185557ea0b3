#include "tools/text_pages.h"

#include <vector>

namespace tools {
namespace {

inline constexpr uint8_t FirstPrintable = 0x20;
inline constexpr uint8_t LastPrintable = 0x7E;

// The lines of the file, without their line ends; a final line end does not
// start another line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

std::string_view TrimSpaces(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string CentreLine(std::string_view text) {
  size_t left = (PageLineWidth - text.size()) / 2;
  std::string line(left, ' ');
  line += text;
  line.resize(PageLineWidth, ' ');
  return line;
}

Result<Bytes> CompileTextPages(const Bytes& file) {
  std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() != PageLineCount) {
    return Problem{"", "has " + std::to_string(lines.size()) +
                           " lines, must have exactly 21 (seven pages of three lines)"};
  }
  Bytes pages;
  pages.reserve(TextPagesBytes);
  for (size_t number = 0; number < lines.size(); ++number) {
    std::string_view line = lines[number];
    std::string lineName = std::to_string(number + 1);
    for (size_t column = 0; column < line.size(); ++column) {
      auto code = static_cast<uint8_t>(line[column]);
      if (code < FirstPrintable || code > LastPrintable) {
        return Problem{lineName + ":" + std::to_string(column + 1),
                       "character " + HexByte(code) + " is not printable ASCII (20h..7Eh)"};
      }
    }
    std::string_view trimmed = TrimSpaces(line);
    if (trimmed.size() > PageLineWidth) {
      return Problem{lineName, "line has " + std::to_string(trimmed.size()) +
                                   " characters, at most 40"};
    }
    std::string centred = CentreLine(trimmed);
    pages.insert(pages.end(), centred.begin(), centred.end());
  }
  return pages;
}

}  // namespace tools
