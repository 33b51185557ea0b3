// The pages compiler on any text. On success the 840 bytes hold only page
// characters (20h..7Eh, 80h..FFh); for a file read as it stands (no tab,
// UTF-16, typographic punctuation, CR-only line ends or paragraphs) each
// 40-byte line holds its source line without its outer spaces, set in the
// middle (the larger share of spaces on the right), and lines the file does
// not have are blank; on failure the problem is one line.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/pages/text_pages.h"
#include "tools/common/utf8_text.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The source lines as the file states them: split at LF, a CR before it
// dropped, no line after a final LF.
std::vector<std::string_view> SourceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void RequireCentred(std::string_view line, std::string_view source) {
  std::string_view text = Trimmed(line);
  fuzz::Require(text == Trimmed(source), "a line does not hold its trimmed source line");
  if (text.empty()) {
    return;
  }
  size_t left = line.find(text);
  size_t right = line.size() - left - text.size();
  fuzz::Require(left == right || left + 1 == right, "a line is not centred");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tools::Bytes file(data, data + size);
  tools::Result<tools::CompiledPages> compiled = tools::CompilePages(file);
  tools::Result<tools::Bytes> pages = compiled.ok() ? tools::Result<tools::Bytes>(compiled.value().pages)
                                                    : tools::Result<tools::Bytes>(compiled.problem());
  if (!pages.ok()) {
    const tools::Problem& problem = pages.problem();
    fuzz::Require(!problem.rule.empty(), "a problem without a rule");
    fuzz::Require((problem.place + problem.rule).find('\n') == std::string::npos,
                  "a problem of more than one line");
    return 0;
  }
  const tools::Bytes& bytes = pages.value();
  fuzz::Require(bytes.size() == TextPagesBytes, "the pages are not 840 bytes");
  for (uint8_t byte : bytes) {
    fuzz::Require(tools::IsPageCharacter(byte), "a page byte outside 20h..7Eh, 80h..FFh");
  }
  bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
  bool crOnly = std::find(file.begin(), file.end(), '\n') == file.end() &&
                std::find(file.begin(), file.end(), '\r') != file.end();
  if (utf16 || crOnly || std::find(file.begin(), file.end(), 0x09) != file.end()) {
    return 0;
  }
  for (const std::string& note : compiled.value().notes) {
    if (note.rfind("laid out by paragraphs", 0) == 0) {
      return 0;
    }
  }
  // A UTF-8 file is read as the code page 437 text it converts to (its byte
  // order mark dropped, U+00A6 as 7Ch, ...).
  std::optional<tools::Utf8Conversion> utf8 = tools::ConvertUtf8ToCp437(file.data(), file.size());
  if (utf8 && utf8->unmapped) {
    return 0;  // typographic punctuation, written as ASCII first
  }
  const tools::Bytes& text = utf8 ? utf8->text : file;
  std::string_view source(reinterpret_cast<const char*>(text.data()), text.size());
  std::vector<std::string_view> sources = SourceLines(source);
  std::string_view pagesText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (size_t line = 0; line < std::max<size_t>(sources.size(), tools::PageLineCount); ++line) {
    std::string_view from = line < sources.size() ? sources[line] : std::string_view();
    if (line >= tools::PageLineCount) {
      fuzz::Require(Trimmed(from).empty(), "text past the 21st line accepted, not as paragraphs");
      continue;
    }
    RequireCentred(pagesText.substr(line * tools::PageLineWidth, tools::PageLineWidth), from);
  }
  return 0;
}
