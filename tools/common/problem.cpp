/*
 * Builds the text of messages: a problem behind its path, and a byte in hex.
 */
#include "tools/common/problem.h"

namespace tools {

std::string FormatProblem(const std::string& path, const Problem& problem) {
  std::string line = path;
  if (!problem.place.empty()) {
    line += ':';
    line += problem.place;
  }
  line += ": ";
  line += problem.rule;
  return line;
}

std::string HexByte(uint8_t value) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  // High half first: C3h takes Digits[12], then Digits[3].
  return std::string{Digits[value >> 4], Digits[value & 0x0F], 'h'};
}

}  // namespace tools
