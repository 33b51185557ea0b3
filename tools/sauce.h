// Text-art files may end in a SAUCE record: 128 bytes starting "SAUCE00",
// possibly preceded by a comment block ("COMNT" and 64 bytes per line, as
// many lines as the record's comment count at offset 104) and before that an
// end-of-file byte 1Ah. The tools ignore all of it.
#pragma once

#include "tools/problem.h"

namespace tools {

inline constexpr size_t SauceRecordBytes = 128;
inline constexpr size_t SauceCommentCountAt = 104;
inline constexpr size_t SauceCommentLineBytes = 64;
inline constexpr uint8_t EndOfFileByte = 0x1A;

// The file without a trailing SAUCE record and what belongs to it; the file
// unchanged if it has none. A problem if the record counts comment lines
// that are not there.
Result<Bytes> StripSauce(const Bytes& file);

}  // namespace tools
