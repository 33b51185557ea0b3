/*
 * Cuts a trailing SAUCE record by working back from the file's end: the record, its comment block,
 * then a single end-of-file byte.
 */
#include "tools/sauce.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tools {
namespace {

constexpr std::string_view RecordId = "SAUCE00";
constexpr std::string_view CommentId = "COMNT";

bool HasAt(const Bytes& file, size_t at, std::string_view id) {
  // The length test comes first, so the comparison stays inside the file.
  return at + id.size() <= file.size() && std::equal(id.begin(), id.end(), file.begin() + at);
}

}  // namespace

Result<Bytes> StripSauce(const Bytes& file) {
  // The size test also keeps the subtraction from wrapping below zero.
  if (file.size() < SauceRecordBytes || !HasAt(file, file.size() - SauceRecordBytes, RecordId)) {
    return file;
  }
  size_t end = file.size() - SauceRecordBytes;
  size_t comments = file[end + SauceCommentCountAt];
  if (comments > 0) {
    // Two comment lines make 5 + 2 * 64 = 133 bytes.
    size_t blockBytes = CommentId.size() + SauceCommentLineBytes * comments;
    if (blockBytes > end || !HasAt(file, end - blockBytes, CommentId)) {
      return Problem{"", "SAUCE record counts " + std::to_string(comments) +
                             " comment lines but no COMNT block of that size precedes it"};
    }
    end -= blockBytes;
  }
  if (end > 0 && file[end - 1] == EndOfFileByte) {
    --end;
  }
  return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace tools
