/*
 * Decodes the bytes as UTF-8 and turns each character into one code page 437 byte. `text` and
 * `sourceOffsets` grow together, so a place in the text leads back to its place in the file.
 */
#include "tools/art/utf8_art.h"

#include <cstdio>

#include "host/code_page_437.h"
#include "tools/art/nearest_cp437.h"
#include "tools/common/utf8_text.h"

namespace tools {

std::optional<Utf8Art> ConvertUtf8Art(const uint8_t* bytes, size_t size, bool replace) {
  std::optional<std::vector<Utf8Character>> characters = DecodeUtf8Text(bytes, size);
  if (!characters) {
    return std::nullopt;
  }
  constexpr uint8_t Placeholder = '?';
  Utf8Art art;
  art.text.reserve(characters->size());
  art.sourceOffsets.reserve(characters->size());
  for (const Utf8Character& character : *characters) {
    std::optional<uint8_t> code;
    // ASCII goes through as it is, control characters included, so escape sequences and line
    // breaks survive.
    if (character.codePoint < 0x80) {
      code = static_cast<uint8_t>(character.codePoint);
    } else {
      code = host::Cp437OfUnicode(character.codePoint);
    }
    if (!code) {
      std::optional<uint8_t> nearest = NearestCp437(character.codePoint);
      // Listed before its byte is added, so that `text.size()` is the offset it will take. It is
      // listed even when replaced, and without a nearest form it becomes '?' either way.
      art.lacking.push_back({character.codePoint, art.text.size(), character.offset, nearest});
      code = replace && nearest ? *nearest : Placeholder;
    }
    art.text.push_back(*code);
    art.sourceOffsets.push_back(character.offset);
  }
  return art;
}

std::string CodePointName(char32_t point) {
  // Room for "U+", eight hex digits and the closing zero.
  char name[12];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
  return name;
}

}  // namespace tools
