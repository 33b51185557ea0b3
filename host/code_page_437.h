// Code page 437, the character set of the text mode, and Unicode: for UTF-8
// exports of text art and for writing text screens to a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace host {

// The glyph each code shows, as Unicode: 00h (shown blank) is a space,
// 01h..1Fh and 7Fh the symbols the text mode draws for them.
extern const std::array<char32_t, 256> Cp437ToUnicode;

// The code that shows `codePoint` (not ASCII, which is itself): the table
// above read backwards, the space as 20h, plus a few code points that exports
// use for the same glyph (beta for the sharp s, E1h). None if code page 437
// has no such character.
std::optional<uint8_t> Cp437OfUnicode(char32_t codePoint);

}  // namespace host
