#include "tools/text_pages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/code_page_437.h"

namespace tools {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// One character of a line as the file holds it.
struct Character {
  std::optional<uint8_t> cp437;  // none: code page 437 has no such character
  std::string shown;             // how a message names it
};

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// The character that begins at byte `at` of a line, and its length in bytes.
Character CharacterAt(std::string_view line, size_t at, bool utf8, size_t& length) {
  auto lead = static_cast<uint8_t>(line[at]);
  if (!utf8 || lead < 0x80) {
    length = 1;
    return {lead, "character " + HexByte(lead)};
  }
  std::string_view character = line.substr(at, Utf8CharacterLength(lead));
  length = character.size();
  std::optional<uint8_t> code = Cp437OfUtf8(character);
  std::string name = std::string(character) + " (" + CodePointName(CodePointOfUtf8(character));
  name += code ? ", code page 437 " + HexByte(*code) + ")" : ", not in code page 437)";
  return {code, name};
}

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

bool IsSpace(const Character& character) {
  return character.cp437 == ' ';
}

// Line `number` (from 1) set in the middle of 40 columns, or its problem.
Result<std::string> PageLine(std::string_view line, bool utf8, size_t number) {
  std::string lineName = std::to_string(number);
  std::string codes;  // code page 437, one per character
  size_t first = std::string::npos;
  size_t last = 0;
  size_t length = 0;
  for (size_t at = 0, column = 0; at < line.size(); at += length, ++column) {
    Character character = CharacterAt(line, at, utf8, length);
    std::string place = lineName + ":" + std::to_string(column + 1);
    // The glyph set shows printable ASCII only, whatever code page 437 has.
    if (!character.cp437 || *character.cp437 < FirstPageCharacter ||
        *character.cp437 > LastPageCharacter) {
      return Problem{place, character.shown + " is not printable ASCII (20h..7Eh)"};
    }
    if (!IsSpace(character)) {
      first = std::min(first, column);
      last = column;
    }
    codes += static_cast<char>(*character.cp437);
  }
  if (first == std::string::npos) {
    return CentreLine("");
  }
  size_t count = last - first + 1;
  if (count > PageLineWidth) {
    return Problem{lineName + ":" + std::to_string(first + PageLineWidth + 1),
                   "line has " + std::to_string(count) + " characters, at most 40"};
  }
  return CentreLine(std::string_view(codes).substr(first, count));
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
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  bool utf8 = IsUtf8(text);
  std::vector<std::string_view> lines = SplitLines(text);
  Bytes pages;
  pages.reserve(TextPagesBytes);
  for (size_t number = 1; number <= lines.size(); ++number) {
    Result<std::string> line = PageLine(lines[number - 1], utf8, number);
    if (!line.ok()) {
      return line.problem();
    }
    if (number > PageLineCount) {
      if (line.value() != CentreLine("")) {
        return Problem{std::to_string(number),
                       "has text, but seven pages of three lines hold 21 lines"};
      }
      continue;
    }
    pages.insert(pages.end(), line.value().begin(), line.value().end());
  }
  pages.resize(TextPagesBytes, ' ');
  return pages;
}

std::optional<Problem> CheckTextPagesBlock(const Bytes& pages) {
  if (pages.size() != TextPagesBytes) {
    return Problem{"", "is " + std::to_string(pages.size()) + " bytes, must be 840"};
  }
  for (size_t at = 0; at < pages.size(); ++at) {
    if (pages[at] < FirstPageCharacter || pages[at] > LastPageCharacter) {
      return Problem{"byte " + std::to_string(at),
                     HexByte(pages[at]) + " is not in the glyph set (20h..7Eh)"};
    }
  }
  return std::nullopt;
}

}  // namespace tools
