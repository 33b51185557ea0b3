// Text as people save it (UTF-8 from a modern editor, or the bytes of a DOS
// one) against code page 437, the character set of the adapter's fonts.
// The conversions are glibc's iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tools {

// Whether the text is valid UTF-8 (pure ASCII is).
bool IsUtf8(std::string_view text);

// The byte length of the UTF-8 character that begins with `lead`: 1..4, or
// 1 for a byte that cannot begin one.
size_t Utf8CharacterLength(uint8_t lead);

// The code page 437 code of one UTF-8 character, or none where code page 437
// has no such character.
std::optional<uint8_t> Cp437OfUtf8(std::string_view character);

// The code point of one valid UTF-8 character, for messages (U+00E9).
char32_t CodePointOfUtf8(std::string_view character);

}  // namespace tools
