/*
 * Puts a comma between groups of three digits, counted from the right.
 */
#include "tools/common/figures.h"

namespace tools {

std::string Grouped(uint64_t number) {
  std::string digits = std::to_string(number);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // In 65536 three digits remain at i = 2.
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      text += ',';
    }
    text += digits[i];
  }
  return text;
}

}  // namespace tools
