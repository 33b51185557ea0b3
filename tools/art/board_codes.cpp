/*
 * Finds the board codes of a text in one pass over its bytes and names them for notes; the three
 * flags are independent, so a text can set several.
 */
#include "tools/art/board_codes.h"

#include <cctype>

namespace tools {

BoardCodes BoardCodesOfText(const uint8_t* text, size_t size) {
  BoardCodes codes;
  int pipes = 0;
  for (size_t at = 0; at + 1 < size; ++at) {
    uint8_t byte = text[at];
    uint8_t next = text[at + 1];
    // The test of at + 3 comes before the digits are read, so an @X at the very end is passed
    // over.
    if (byte == '@' && (next == 'X' || next == 'x') && at + 3 < size && std::isxdigit(text[at + 2]) &&
        std::isxdigit(text[at + 3])) {
      codes.pcboard = true;
    } else if (byte == 0x16 && next >= 0x01 && next <= 0x08) {
      codes.avatar = true;
    } else if (byte == '|' && at + 2 < size && std::isdigit(next) && std::isdigit(text[at + 2]) &&
               (next - '0') * 10 + (text[at + 2] - '0') <= 23) {
      ++pipes;
    }
  }
  // |07 with |24 counts once, as 24 is above 23.
  codes.pipe = pipes >= 2;
  return codes;
}

std::vector<std::string> BoardCodeNames(const BoardCodes& codes) {
  std::vector<std::string> names;
  if (codes.pcboard) {
    names.push_back("PCBoard @X colour codes");
  }
  if (codes.avatar) {
    names.push_back("Avatar/0 codes");
  }
  if (codes.pipe) {
    names.push_back("pipe colour codes (|00..|23)");
  }
  return names;
}

}  // namespace tools
