// The nearest code page 437 form of a character that code page 437 lacks,
// for UTF-8 art drawn with today's character sets: box lines of other
// weights and half lines as the code page's single or double lines, the
// finer block elements and quadrants as its halves, blocks and shades,
// typographic quotes, dashes and spaces as their ASCII forms, the ellipsis
// as a full stop (one cell), and accented letters as their base letter.
#pragma once

#include <cstdint>
#include <optional>

namespace tools {

// None: no near form (a snowman, say).
std::optional<uint8_t> NearestCp437(char32_t codePoint);

}  // namespace tools
