#include "tools/pages/text_pages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/common/utf8_text.h"

namespace tools {
namespace {

// The file as code page 437 characters, and what a message needs to name
// one of them as the file holds it.
class PageText {
 public:
  explicit PageText(const Bytes& file) : file_(file) {
    utf8_ = ConvertUtf8ToCp437(file.data(), file.size());
    codes_ = utf8_ ? utf8_->text : file;
  }

  const Bytes& codes() const { return codes_; }

  // "character 09h", or for UTF-8 beyond ASCII "é (code page 437 82h)".
  std::string Name(size_t at) const {
    uint8_t code = codes_[at];
    if (!utf8_ || code < 0x80) {
      return "character " + HexByte(code);
    }
    size_t from = utf8_->sourceOffsets[at];
    size_t to = at + 1 < codes_.size() ? utf8_->sourceOffsets[at + 1]
                : utf8_->unmapped         ? utf8_->unmappedAt
                                          : file_.size();
    return Source(from, to) + " (code page 437 " + HexByte(code) + ")";
  }

  // The UTF-8 character that code page 437 lacks, where the text stops.
  std::optional<std::string> Unmapped() const {
    if (!utf8_ || !utf8_->unmapped) {
      return std::nullopt;
    }
    char point[16];
    std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(*utf8_->unmapped));
    size_t from = utf8_->unmappedAt;
    size_t length = *utf8_->unmapped < 0x800 ? 2 : *utf8_->unmapped < 0x10000 ? 3 : 4;
    return Source(from, from + length) + " (" + point + ", not in code page 437)";
  }

 private:
  std::string Source(size_t from, size_t to) const {
    return std::string(file_.begin() + static_cast<ptrdiff_t>(from),
                       file_.begin() + static_cast<ptrdiff_t>(std::min(to, file_.size())));
  }

  const Bytes& file_;
  std::optional<Utf8Conversion> utf8_;
  Bytes codes_;
};

struct Line {
  size_t start;   // in the code page 437 text
  size_t length;  // without its line end
};

// The lines of the text, without their line ends; a final line end does not
// start another line.
std::vector<Line> SplitLines(const Bytes& codes) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < codes.size()) {
    auto end = std::find(codes.begin() + static_cast<ptrdiff_t>(start), codes.end(), '\n');
    size_t length = static_cast<size_t>(end - codes.begin()) - start;
    if (length > 0 && codes[start + length - 1] == '\r') {
      --length;
    }
    lines.push_back({start, length});
    start = static_cast<size_t>(end - codes.begin()) + 1;
  }
  return lines;
}

constexpr std::string_view NotShown = " is not printable ASCII (20h..7Eh)";

// Line `number` (from 1) set in the middle of 40 columns, or its problem.
// `unmapped` names a character that follows the line's last one.
Result<std::string> PageLine(const PageText& text, Line line, size_t number,
                             const std::optional<std::string>& unmapped) {
  std::string lineName = std::to_string(number);
  size_t first = std::string::npos;
  size_t last = 0;
  for (size_t column = 0; column < line.length; ++column) {
    uint8_t code = text.codes()[line.start + column];
    // The glyph set shows printable ASCII only, whatever code page 437 has.
    if (code < FirstPageCharacter || code > LastPageCharacter) {
      return Problem{lineName + ":" + std::to_string(column + 1),
                     text.Name(line.start + column) + std::string(NotShown)};
    }
    if (code != ' ') {
      first = std::min(first, column);
      last = column;
    }
  }
  if (unmapped) {
    return Problem{lineName + ":" + std::to_string(line.length + 1), *unmapped + std::string(NotShown)};
  }
  if (first == std::string::npos) {
    return CentreLine("");
  }
  size_t count = last - first + 1;
  if (count > PageLineWidth) {
    return Problem{lineName + ":" + std::to_string(first + PageLineWidth + 1),
                   "line has " + std::to_string(count) + " characters, at most 40"};
  }
  const char* characters = reinterpret_cast<const char*>(text.codes().data()) + line.start + first;
  return CentreLine(std::string_view(characters, count));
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
  PageText text(file);
  std::vector<Line> lines = SplitLines(text.codes());
  std::optional<std::string> unmapped = text.Unmapped();
  if (unmapped && (lines.empty() || lines.back().start + lines.back().length < text.codes().size())) {
    lines.push_back({text.codes().size(), 0});  // it begins a line of its own
  }
  Bytes pages;
  pages.reserve(TextPagesBytes);
  for (size_t number = 1; number <= lines.size(); ++number) {
    bool lastLine = number == lines.size();
    Result<std::string> line =
        PageLine(text, lines[number - 1], number, lastLine ? unmapped : std::nullopt);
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

}  // namespace tools
