/*
 * Writes a signed number with a comma between groups of three digits.
 */
#include "tools/common/number_text.h"

namespace tools {

std::string WithThousands(long long number) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      text += ',';
    }
    text += digits[i];
  }
  // The sign comes last, so -123456 becomes -123,456.
  return number < 0 ? "-" + text : text;
}

}  // namespace tools
