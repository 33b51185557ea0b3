/*
 * Decodes UTF-8 strictly and either converts it to code page 437 or lists its characters with
 * their offsets. Both public functions step through the input with DecodeAt, which reports a bad
 * sequence as length 0, and both give up on the whole input at the first one. Input of ASCII alone
 * also yields none, so a caller cannot tell it from invalid text by the result.
 */
#include "tools/common/utf8_text.h"

#include "host/code_page_437.h"

namespace tools {
namespace {

struct Decoded {
  char32_t codePoint = 0;
  size_t length = 0;  // 0: not a valid sequence
};

// One UTF-8 sequence at `at`: no overlong forms, no surrogates, at most
// U+10FFFF.
Decoded DecodeAt(const uint8_t* bytes, size_t size, size_t at) {
  uint8_t lead = bytes[at];
  if (lead < 0x80) {
    return {lead, 1};
  }
  size_t length;
  char32_t point;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    // A continuation byte (80h..BFh) or F8h and above cannot lead a sequence.
    return {};
  }
  // Must come before the loop below, which reads up to at + length - 1: a C3h as the last byte
  // ends here.
  if (at + length > size) {
    return {};
  }
  for (size_t i = 1; i < length; ++i) {
    uint8_t next = bytes[at + i];
    if ((next & 0xC0) != 0x80) {
      return {};
    }
    // Each continuation byte adds six bits: C3h A9h gives 3 << 6 | 29h = E9h.
    point = point << 6 | (next & 0x3F);
  }
  // C0h 80h decodes to 0, below the smallest two-byte value 80h, and so is overlong.
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return {};
  }
  return {point, length};
}

constexpr char32_t ByteOrderMark = 0xFEFF;

}  // namespace

std::optional<Utf8Conversion> ConvertUtf8ToCp437(const uint8_t* bytes, size_t size) {
  bool beyondAscii = false;
  // Validates everything first, so the second pass needs no check for length 0.
  for (size_t at = 0; at < size;) {
    Decoded decoded = DecodeAt(bytes, size, at);
    if (decoded.length == 0) {
      return std::nullopt;
    }
    // A leading byte order mark is three bytes long and counts, so plain ASCII behind one is still
    // converted.
    beyondAscii |= decoded.length > 1;
    at += decoded.length;
  }
  if (!beyondAscii) {
    return std::nullopt;
  }
  Utf8Conversion conversion;
  conversion.text.reserve(size);
  conversion.sourceOffsets.reserve(size);
  for (size_t at = 0; at < size;) {
    Decoded decoded = DecodeAt(bytes, size, at);
    if (decoded.length == 1) {
      conversion.text.push_back(static_cast<uint8_t>(decoded.codePoint));
      conversion.sourceOffsets.push_back(static_cast<uint32_t>(at));
    } else if (!(decoded.codePoint == ByteOrderMark && at == 0)) {
      std::optional<uint8_t> code = host::Cp437OfUnicode(decoded.codePoint);
      if (!code) {
        conversion.unmapped = decoded.codePoint;
        conversion.unmappedAt = static_cast<uint32_t>(at);
        return conversion;
      }
      conversion.text.push_back(*code);
      conversion.sourceOffsets.push_back(static_cast<uint32_t>(at));
    }
    at += decoded.length;
  }
  return conversion;
}

std::optional<std::vector<Utf8Character>> DecodeUtf8Text(const uint8_t* bytes, size_t size) {
  std::vector<Utf8Character> characters;
  characters.reserve(size);
  bool beyondAscii = false;
  for (size_t at = 0; at < size;) {
    Decoded decoded = DecodeAt(bytes, size, at);
    if (decoded.length == 0) {
      return std::nullopt;
    }
    beyondAscii |= decoded.length > 1;
    if (!(decoded.codePoint == ByteOrderMark && at == 0)) {
      characters.push_back({decoded.codePoint, static_cast<uint32_t>(at), static_cast<uint32_t>(decoded.length)});
    }
    at += decoded.length;
  }
  if (!beyondAscii) {
    return std::nullopt;
  }
  return characters;
}

}  // namespace tools
