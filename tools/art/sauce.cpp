/*
 * Finds the SAUCE record at the end of an art file and works out where the art itself stops. A
 * record is first looked for exactly 128 bytes from the end, and failing that, a shortened one
 * nearer the end. With a whole record, the boundary moves back past the record, its comments and
 * an end-of-file byte, and may then be lowered by the stated file size. The file is left as it is;
 * the result holds offsets into it.
 */
#include "tools/art/sauce.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tools {
namespace {

constexpr std::string_view RecordId = "SAUCE00";
constexpr std::string_view CommentId = "COMNT";
constexpr size_t FileSizeAt = 90;
constexpr size_t DataTypeAt = 94;
constexpr size_t FileTypeAt = 95;
constexpr size_t TInfo1At = 96;
constexpr size_t TInfo2At = 98;
constexpr size_t CommentCountAt = 104;
constexpr size_t TFlagsAt = 105;

bool HasAt(const Bytes& file, size_t at, std::string_view id) {
  return at + id.size() <= file.size() && std::equal(id.begin(), id.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

// Little-endian, low byte first: 34h 12h reads as 1234h. The caller must make sure both bytes
// exist.
uint16_t Word(const Bytes& file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

uint32_t DoubleWord(const Bytes& file, size_t at) {
  return static_cast<uint32_t>(Word(file, at)) | static_cast<uint32_t>(Word(file, at + 2)) << 16;
}

Problem AtByte(size_t at, std::string rule) {
  return Problem{"byte " + std::to_string(at), std::move(rule)};
}

// A record id that starts within the last 127 bytes: a record cut short.
std::optional<size_t> ShortRecordAt(const Bytes& file) {
  // A whole record would start 128 bytes from the end, so the search starts one byte later: at 873
  // in a file of 1,000 bytes. Files of 127 bytes or less are searched from 0.
  size_t from = file.size() > SauceRecordBytes - 1 ? file.size() - (SauceRecordBytes - 1) : 0;
  // Stops where the id no longer fits, so a record cut within its seven id bytes is not found.
  for (size_t at = from; at + RecordId.size() <= file.size(); ++at) {
    if (HasAt(file, at, RecordId)) {
      return at;
    }
  }
  return std::nullopt;
}

}  // namespace

Result<SaucedFile> ReadSauce(const Bytes& file) {
  SaucedFile sauced;
  sauced.dataEnd = file.size();
  sauced.sauceAt = file.size();
  // The size test comes first, so that the subtraction cannot wrap.
  if (file.size() < SauceRecordBytes || !HasAt(file, file.size() - SauceRecordBytes, RecordId)) {
    if (std::optional<size_t> at = ShortRecordAt(file)) {
      // The art before it is whole: read it without the record.
      size_t end = *at > 0 && file[*at - 1] == EndOfFileByte ? *at - 1 : *at;
      sauced.dataEnd = end;
      sauced.sauceAt = *at;
      sauced.note = "the SAUCE record at byte " + std::to_string(*at) + " is cut short (" +
                    std::to_string(file.size() - *at) + " of its 128 bytes): it is ignored and the art read "
                    "without it";
    }
    return sauced;
  }
  size_t recordAt = file.size() - SauceRecordBytes;
  Sauce sauce;
  sauce.fileSize = DoubleWord(file, recordAt + FileSizeAt);
  sauce.dataType = file[recordAt + DataTypeAt];
  sauce.fileType = file[recordAt + FileTypeAt];
  sauce.tInfo1 = Word(file, recordAt + TInfo1At);
  sauce.tInfo2 = Word(file, recordAt + TInfo2At);
  sauce.comments = file[recordAt + CommentCountAt];
  sauce.tFlags = file[recordAt + TFlagsAt];

  size_t end = recordAt;
  if (sauce.comments > 0) {
    // Two comment lines make 5 + 2 * 64 = 133 bytes. Comparing that with `end` first keeps the
    // subtraction from wrapping.
    size_t blockBytes = CommentId.size() + SauceCommentLineBytes * sauce.comments;
    if (blockBytes > end || !HasAt(file, end - blockBytes, CommentId)) {
      return AtByte(recordAt, "the SAUCE record counts " + std::to_string(sauce.comments) +
                                  " comment lines but no COMNT block of that size precedes it; save "
                                  "the file again from the art editor, or remove the record");
    }
    end -= blockBytes;
  }
  // Taken before the end-of-file byte is dropped, so it marks the comment block or record itself.
  sauced.sauceAt = end;
  if (end > 0 && file[end - 1] == EndOfFileByte) {
    --end;
  }
  // The stated size can only shorten the data. With `end` at 4,866, a size of 4,000 gives 4,000,
  // while 9,000 or 0 leaves 4,866.
  if (sauce.fileSize > 0 && sauce.fileSize < end) {
    end = sauce.fileSize;
  }
  sauced.dataEnd = end;
  sauced.sauce = sauce;
  return sauced;
}

}  // namespace tools
