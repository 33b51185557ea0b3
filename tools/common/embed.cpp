/*
 * Turns bytes into lower-case hex numbers, each followed by a comma.
 */
#include "tools/common/embed.h"

namespace tools {

Result<std::string> EmbedBytes(const Bytes& bytes) {
  if (bytes.empty()) {
    return Problem{"", "is empty, there is nothing to embed"};
  }
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  // Six characters a byte, as in "0x41, ".
  text.reserve(bytes.size() * 6 + bytes.size() / EmbedBytesPerLine + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += "0x";
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 0x0F];
    text += ',';
    // The last byte ends its line too: 17 bytes make lines of 16 and 1.
    bool lineEnds = (i + 1) % EmbedBytesPerLine == 0 || i + 1 == bytes.size();
    text += lineEnds ? '\n' : ' ';
  }
  return text;
}

}  // namespace tools
