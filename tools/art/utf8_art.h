// UTF-8 art (a modern editor's export) as code page 437 text for the ANSI
// reader. Characters that code page 437 lacks are all listed; each takes
// its nearest code page 437 form when one is asked for, a '?' otherwise.
#pragma once

#include <optional>
#include <vector>

#include "tools/common/problem.h"

namespace tools {

struct LackingCharacter {
  char32_t codePoint;
  size_t textAt;      // its offset in the converted text
  uint32_t sourceAt;  // and in the file
  std::optional<uint8_t> nearest;
};

struct Utf8Art {
  Bytes text;                           // code page 437 bytes
  std::vector<uint32_t> sourceOffsets;  // per byte of `text`: its offset in the file
  std::vector<LackingCharacter> lacking;
};

// None if bytes [0, size) are not UTF-8 text (see utf8_text.h). With
// `replace`, the lacking characters take their nearest forms.
std::optional<Utf8Art> ConvertUtf8Art(const uint8_t* bytes, size_t size, bool replace);

// "U+2603".
std::string CodePointName(char32_t point);

}  // namespace tools
