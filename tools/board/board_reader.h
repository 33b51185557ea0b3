// The board file's reader with every rule (the form, the checksum, the
// blocks' content), without a CRC-32 of its own: the host gives it zlib's
// (board_file.h), the page, which has no zlib, its own table
// (front/crc32). Both compute the same CRC-32, so a file is taken or
// refused alike, with the same problem.
#pragma once

#include <cstdint>
#include <span>

#include "tools/board/board.h"
#include "tools/common/problem.h"

namespace tools {

// CRC-32 as zlib computes it, of the bytes given.
using Crc32Function = uint32_t (*)(std::span<const uint8_t> bytes);

// The board a whole board file of this version holds, if its checksum
// matches and its blocks keep the program's rules (CheckBoard); otherwise
// the first problem found.
Result<Board> ReadBoardFile(const Bytes& file, Crc32Function crc32);

}  // namespace tools
