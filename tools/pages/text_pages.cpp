#include "tools/pages/text_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

  // "character 7Fh", or for UTF-8 "☺ (code page 437 01h)".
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
// start another line. LF or CR LF end a line; in a file without LF, CR does.
std::vector<Line> SplitLines(const Bytes& codes) {
  bool crOnly = std::find(codes.begin(), codes.end(), '\n') == codes.end();
  uint8_t end = crOnly ? '\r' : '\n';
  std::vector<Line> lines;
  size_t start = 0;
  while (start < codes.size()) {
    auto at = std::find(codes.begin() + static_cast<ptrdiff_t>(start), codes.end(), end);
    size_t length = static_cast<size_t>(at - codes.begin()) - start;
    if (!crOnly && length > 0 && codes[start + length - 1] == '\r') {
      --length;
    }
    lines.push_back({start, length});
    start = static_cast<size_t>(at - codes.begin()) + 1;
  }
  return lines;
}

constexpr std::string_view NotShown =
    " is not a character of the pages (printable ASCII 20h..7Eh, or code page 437 80h..FFh)";
constexpr uint8_t Tab = 0x09;
constexpr size_t TabStop = 8;
constexpr size_t LinesNamed = 5;

struct SetLine {
  std::string text;     // 40 columns
  bool indented = false;  // began with an indentation of its own, now dropped
};

// Line `number` (from 1) set in the middle of 40 columns, or its problem.
// `unmapped` names a character that follows the line's last one.
Result<SetLine> PageLine(const PageText& text, Line line, size_t number, const std::optional<std::string>& unmapped) {
  std::string lineName = std::to_string(number);
  // The line with its tabs expanded, and each column's character in the text.
  std::string expanded;
  std::vector<size_t> from;
  for (size_t i = 0; i < line.length; ++i) {
    uint8_t code = text.codes()[line.start + i];
    if (code == Tab) {
      do {
        expanded += ' ';
        from.push_back(line.start + i);
      } while (expanded.size() % TabStop != 0);
      continue;
    }
    if (!IsPageCharacter(code)) {
      return Problem{lineName + ":" + std::to_string(expanded.size() + 1),
                     text.Name(line.start + i) + std::string(NotShown)};
    }
    expanded += static_cast<char>(code);
    from.push_back(line.start + i);
  }
  if (unmapped) {
    return Problem{lineName + ":" + std::to_string(expanded.size() + 1), *unmapped + std::string(NotShown)};
  }
  size_t first = expanded.find_first_not_of(' ');
  if (first == std::string::npos) {
    return SetLine{CentreLine(""), false};
  }
  size_t last = expanded.find_last_not_of(' ');
  size_t count = last - first + 1;
  if (count > PageLineWidth) {
    return Problem{lineName + ":" + std::to_string(first + PageLineWidth + 1),
                   "line has " + std::to_string(count) + " characters, at most 40"};
  }
  // Leading spaces that move the text away from where it is set, and are not
  // matched by as many trailing ones (text padded on both sides): an
  // indentation of the line's own, which centring drops.
  size_t trailing = expanded.size() - last - 1;
  size_t setLeft = (PageLineWidth - count) / 2;
  bool indented = first > trailing + 1 && first + 1 != setLeft && first != setLeft && first != setLeft + 1;
  return SetLine{CentreLine(std::string_view(expanded).substr(first, count)), indented};
}

std::string NumberList(const std::vector<size_t>& numbers) {
  std::string list;
  for (size_t i = 0; i < std::min(numbers.size(), LinesNamed); ++i) {
    list += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
  }
  if (numbers.size() > LinesNamed) {
    list += " and " + std::to_string(numbers.size() - LinesNamed) + " more";
  }
  return list;
}

void AppendUtf8(char32_t point, Bytes& out) {
  if (point < 0x80) {
    out.push_back(static_cast<uint8_t>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<uint8_t>(0xC0 | (point >> 6)));
    out.push_back(static_cast<uint8_t>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<uint8_t>(0xE0 | (point >> 12)));
    out.push_back(static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<uint8_t>(0xF0 | (point >> 18)));
    out.push_back(static_cast<uint8_t>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | (point & 0x3F)));
  }
}

// A file that begins with a UTF-16 byte order mark, as UTF-8; none for any
// other file.
std::optional<Result<Bytes>> FromUtf16(const Bytes& file, std::vector<std::string>& notes) {
  if (file.size() < 2) {
    return std::nullopt;
  }
  bool little = file[0] == 0xFF && file[1] == 0xFE;
  bool big = file[0] == 0xFE && file[1] == 0xFF;
  if (!little && !big) {
    return std::nullopt;
  }
  if (file.size() % 2 != 0) {
    return Result<Bytes>(Problem{"", "begins with a UTF-16 byte order mark but has an odd number of bytes (" +
                                         std::to_string(file.size()) + "): it is cut short; save it again"});
  }
  auto unit = [&](size_t at) {
    return static_cast<char32_t>(little ? file[at] | file[at + 1] << 8 : file[at] << 8 | file[at + 1]);
  };
  Bytes utf8;
  for (size_t at = 2; at < file.size(); at += 2) {
    char32_t point = unit(at);
    if (point >= 0xD800 && point <= 0xDBFF && at + 2 < file.size() && unit(at + 2) >= 0xDC00 &&
        unit(at + 2) <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (point >= 0xD800 && point <= 0xDFFF) {
      return Result<Bytes>(Problem{"byte " + std::to_string(at),
                                   "half of a UTF-16 surrogate pair alone: the file is damaged; save it again"});
    }
    AppendUtf8(point, utf8);
  }
  notes.push_back(std::string("read as UTF-16 (") + (little ? "little" : "big") + "-endian) and converted");
  return Result<Bytes>(utf8);
}

// Typographic quotes, dashes and the ellipsis of a UTF-8 text, as ASCII.
Bytes WithAsciiPunctuation(const Bytes& text, std::vector<std::string>& notes) {
  std::optional<std::vector<Utf8Character>> characters = DecodeUtf8Text(text.data(), text.size());
  if (!characters) {
    return text;
  }
  Bytes out;
  out.reserve(text.size());
  size_t replaced = 0;
  for (const Utf8Character& character : *characters) {
    const char* ascii = nullptr;
    switch (character.codePoint) {
      case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: ascii = "'"; break;
      case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: ascii = "\""; break;
      case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: ascii = "-"; break;
      case 0x2026: ascii = "..."; break;
      default: break;
    }
    if (ascii) {
      out.insert(out.end(), ascii, ascii + std::strlen(ascii));
      ++replaced;
    } else {
      AppendUtf8(character.codePoint, out);
    }
  }
  if (replaced == 0) {
    return text;
  }
  notes.push_back("wrote " + std::to_string(replaced) +
                  (replaced == 1 ? " typographic quote, dash or ellipsis"
                                 : " typographic quotes, dashes and ellipses") +
                  " in ASCII (' \" - ...), as the glyph set has them");
  return out;
}

// Whether a file shorter than the 21 lines, read line by line, would put a
// paragraph (a run of lines between blank lines) across two pages or two
// paragraphs on one page: then it is written as paragraphs, not as pages.
bool ParagraphsMisaligned(const std::vector<SetLine>& lines) {
  const std::string blank = CentreLine("");
  size_t lastText = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text != blank) {
      lastText = i + 1;
    }
  }
  if (lastText >= static_cast<size_t>(PageLineCount)) {
    return false;
  }
  std::optional<size_t> previousPage;  // the page the last paragraph ended on
  for (size_t i = 0; i < lastText;) {
    if (lines[i].text == blank) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end + 1 < lastText && lines[end + 1].text != blank) {
      ++end;
    }
    size_t page = i / LinesPerPage;
    if (end / LinesPerPage != page || previousPage == page) {
      return true;
    }
    previousPage = page;
    i = end + 1;
  }
  return false;
}

// Up to seven runs of up to three non-blank lines between blank lines, as
// the pages from their top lines; none if the lines are not such.
std::optional<std::vector<std::string>> ByParagraphs(const std::vector<SetLine>& lines, size_t& paragraphs) {
  const std::string blank = CentreLine("");
  std::vector<std::vector<std::string>> runs;
  bool inRun = false;
  for (const SetLine& line : lines) {
    if (line.text == blank) {
      inRun = false;
      continue;
    }
    if (!inRun) {
      runs.emplace_back();
      inRun = true;
    }
    runs.back().push_back(line.text);
    if (runs.size() > PageCount || runs.back().size() > LinesPerPage) {
      return std::nullopt;
    }
  }
  std::vector<std::string> set;
  for (const auto& run : runs) {
    for (int row = 0; row < LinesPerPage; ++row) {
      set.push_back(static_cast<size_t>(row) < run.size() ? run[static_cast<size_t>(row)] : blank);
    }
  }
  paragraphs = runs.size();
  return set;
}

}  // namespace

std::string CentreLine(std::string_view text) {
  size_t left = (PageLineWidth - text.size()) / 2;
  std::string line(left, ' ');
  line += text;
  line.resize(PageLineWidth, ' ');
  return line;
}

Result<CompiledPages> CompilePages(const Bytes& file) {
  CompiledPages compiled;
  Bytes source = file;
  if (std::optional<Result<Bytes>> utf16 = FromUtf16(file, compiled.notes)) {
    if (!utf16->ok()) {
      return utf16->problem();
    }
    source = utf16->value();
  }
  source = WithAsciiPunctuation(source, compiled.notes);
  PageText text(source);
  std::vector<Line> lines = SplitLines(text.codes());
  std::optional<std::string> unmapped = text.Unmapped();
  if (unmapped && (lines.empty() || lines.back().start + lines.back().length < text.codes().size())) {
    lines.push_back({text.codes().size(), 0});  // it begins a line of its own
  }
  std::vector<SetLine> set;
  std::vector<size_t> indented;
  std::optional<size_t> firstPast;  // the first line past the 21st with text
  for (size_t number = 1; number <= lines.size(); ++number) {
    bool lastLine = number == lines.size();
    Result<SetLine> line = PageLine(text, lines[number - 1], number, lastLine ? unmapped : std::nullopt);
    if (!line.ok()) {
      return line.problem();
    }
    if (line.value().indented) {
      indented.push_back(number);
    }
    if (number > PageLineCount && !firstPast && line.value().text != CentreLine("")) {
      firstPast = number;
    }
    set.push_back(line.value());
  }
  std::vector<std::string> pageLines;
  size_t paragraphs = 0;
  std::optional<std::vector<std::string>> byParagraphs;
  if (firstPast || ParagraphsMisaligned(set)) {
    byParagraphs = ByParagraphs(set, paragraphs);
  }
  if (firstPast || byParagraphs) {
    if (!byParagraphs) {
      return Problem{std::to_string(*firstPast),
                     "has text, but seven pages of three lines hold 21 lines (or seven paragraphs of up to "
                     "three lines, between blank lines)"};
    }
    pageLines = *byParagraphs;
    compiled.notes.push_back("laid out by paragraphs: its " + std::to_string(paragraphs) +
                             " paragraphs, between blank lines, are pages 1.." + std::to_string(paragraphs) +
                             ", each from its top line");
  } else {
    for (size_t i = 0; i < std::min<size_t>(set.size(), PageLineCount); ++i) {
      pageLines.push_back(set[i].text);
    }
  }
  if (!indented.empty()) {
    compiled.notes.push_back((indented.size() == 1 ? "line " : "lines ") + NumberList(indented) +
                             (indented.size() == 1 ? " begins" : " begin") +
                             " with spaces, which are dropped: every line is set in the middle of the page");
  }
  Bytes& pages = compiled.pages;
  pages.reserve(TextPagesBytes);
  for (const std::string& line : pageLines) {
    pages.insert(pages.end(), line.begin(), line.end());
  }
  pages.resize(TextPagesBytes, ' ');
  return compiled;
}

Result<Bytes> CompileTextPages(const Bytes& file) {
  Result<CompiledPages> compiled = CompilePages(file);
  if (!compiled.ok()) {
    return compiled.problem();
  }
  return compiled.value().pages;
}

}  // namespace tools
