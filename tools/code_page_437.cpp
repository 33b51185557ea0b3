/*
 * Converts UTF-8 text to code page 437 or UTF-32 through iconv, and measures UTF-8 characters by
 * their first byte. Convert does the work for the three callers that need a conversion: one asks
 * only whether it succeeds, the other two also insist on a result exactly one character long. Each
 * call opens and closes its own converter, so no state passes between calls.
 */
#include "tools/code_page_437.h"

#include <iconv.h>

#include <string>

namespace tools {
namespace {

// One conversion from `from` to `to` of the whole text; none if iconv
// cannot convert every character of it.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return std::nullopt;
  }
  std::string input(text);
  // One ASCII byte becomes four in UTF-32LE, the largest growth here: "abc" fills 12 of the 16
  // bytes.
  std::string output(4 * input.size() + 4, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<size_t>(-1) || inLeft != 0) {
    return std::nullopt;
  }
  output.resize(output.size() - outLeft);
  return output;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  return Convert("UTF-32LE", "UTF-8", text).has_value();
}

size_t Utf8CharacterLength(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

std::optional<uint8_t> Cp437OfUtf8(std::string_view character) {
  std::optional<std::string> code = Convert("CP437", "UTF-8", character);
  // Empty input converts to nothing and two characters to two bytes; neither has one code.
  if (!code || code->size() != 1) {
    return std::nullopt;
  }
  return static_cast<uint8_t>((*code)[0]);
}

char32_t CodePointOfUtf8(std::string_view character) {
  std::optional<std::string> wide = Convert("UTF-32LE", "UTF-8", character);
  if (!wide || wide->size() != 4) {
    return 0xFFFD;
  }
  auto byte = [&wide](int i) { return static_cast<char32_t>(static_cast<uint8_t>((*wide)[i])); };
  // Little-endian: E9h 00h 00h 00h gives U+00E9.
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

}  // namespace tools
