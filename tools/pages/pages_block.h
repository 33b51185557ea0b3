// The rules of the show's text pages block, apart from the compiler of
// pages files (text_pages.h), for the readers of compiled blocks: the board
// file's reader on the host and in the page.
#pragma once

#include <cstdint>
#include <optional>

#include "content/block_limits.h"
#include "tools/common/problem.h"

namespace tools {

// The glyph set's characters that the show may use: 20h..7Eh and 80h..FFh.
inline constexpr uint8_t FirstPageCharacter = 0x20;
inline constexpr uint8_t LastPageCharacter = 0x7E;
inline constexpr uint8_t FirstUpperPageCharacter = 0x80;

bool IsPageCharacter(uint8_t code);

// The rules of compiled pages: 840 bytes, each a page character.
std::optional<Problem> CheckTextPagesBlock(const Bytes& pages);

}  // namespace tools
