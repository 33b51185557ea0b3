/*
 * Checks compiled page text, its size first and then byte by byte, stopping at the first fault; an
 * empty result means the block passed.
 */
#include "tools/pages/pages_block.h"

#include <string>

namespace tools {

bool IsPageCharacter(uint8_t code) {
  // The upper range needs no end test, as a uint8_t stops at FFh; 7Fh falls between the ranges.
  return (code >= FirstPageCharacter && code <= LastPageCharacter) || code >= FirstUpperPageCharacter;
}

std::optional<Problem> CheckTextPagesBlock(const Bytes& pages) {
  if (pages.size() != TextPagesBytes) {
    return Problem{"", "is " + std::to_string(pages.size()) + " bytes, must be " + std::to_string(TextPagesBytes)};
  }
  for (size_t at = 0; at < pages.size(); ++at) {
    if (!IsPageCharacter(pages[at])) {
      return Problem{"byte " + std::to_string(at),
                     HexByte(pages[at]) + " is not in the glyph set (20h..7Eh, 80h..FFh)"};
    }
  }
  return std::nullopt;
}

}  // namespace tools
