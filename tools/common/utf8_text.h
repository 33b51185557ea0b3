// Text art exported by a modern editor: UTF-8 instead of code page 437 bytes.
// A file is taken as UTF-8 when all of it decodes as UTF-8 and it holds at
// least one character beyond ASCII; code page 437 art almost never does
// (its blocks DBh, B0h..B2h, DCh, DFh cannot start a valid sequence after
// one another).
#pragma once

#include <optional>
#include <vector>

#include "tools/common/problem.h"

namespace tools {

struct Utf8Conversion {
  Bytes text;                           // code page 437 bytes
  std::vector<uint32_t> sourceOffsets;  // per byte of `text`: its offset in the input
  // The first character that code page 437 lacks, where the conversion
  // stopped: `text` ends just before it.
  std::optional<char32_t> unmapped;
  uint32_t unmappedAt = 0;  // its offset in the input
};

// The conversion of bytes [0, size), or none if they are not UTF-8 text as
// above. A byte order mark at the start is dropped.
std::optional<Utf8Conversion> ConvertUtf8ToCp437(const uint8_t* bytes, size_t size);

struct Utf8Character {
  char32_t codePoint;
  uint32_t offset;  // in the input
  uint32_t length;  // its bytes
};

// The characters of bytes [0, size) when they are UTF-8 text as above
// (the byte order mark at the start dropped), for callers that convert
// them by rules of their own.
std::optional<std::vector<Utf8Character>> DecodeUtf8Text(const uint8_t* bytes, size_t size);

}  // namespace tools
