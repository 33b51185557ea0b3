// Text-art files may end in a SAUCE record: 128 bytes starting "SAUCE00",
// possibly preceded by a comment block ("COMNT" and 64 bytes per line, as
// many lines as the record's comment count) and before that an end-of-file
// byte 1Ah. The record says what the data is (DataType, FileType), how wide
// and tall it is (TInfo1, TInfo2), how long it is (FileSize) and whether bit
// 7 of an attribute means a bright background (TFlags bit 0, iCE colours).
#pragma once

#include <optional>
#include <string>

#include "tools/common/problem.h"

namespace tools {

inline constexpr size_t SauceRecordBytes = 128;
inline constexpr size_t SauceCommentLineBytes = 64;
inline constexpr uint8_t EndOfFileByte = 0x1A;

// The record's fields, at their offsets in the 128 bytes.
struct Sauce {
  enum DataTypes : uint8_t {  // offset 94
    NoType = 0,
    Character = 1,  // FileType 0 ASCII, 1 ANSi, 2 ANSiMation, ...
    Bitmap = 2,
    Vector = 3,
    Audio = 4,
    BinaryText = 5,  // FileType is half the width in characters
    XBin = 6,
    Archive = 7,
    Executable = 8,
  };
  enum CharacterTypes : uint8_t { Ascii = 0, Ansi = 1, AnsiMation = 2, RipScript = 3, PcBoard = 4, Avatar = 5,
                                 TundraDraw = 8 };
  static constexpr uint8_t IceColours = 0x01;  // TFlags bit 0

  uint32_t fileSize = 0;  // offset 90: the data's size, 0 if not set
  uint8_t dataType = NoType;
  uint8_t fileType = 0;   // offset 95
  uint16_t tInfo1 = 0;    // offset 96: width in characters (Character)
  uint16_t tInfo2 = 0;    // offset 98: height in lines (Character)
  uint8_t comments = 0;   // offset 104: lines in the comment block
  uint8_t tFlags = 0;     // offset 105
};

struct SaucedFile {
  // Where the data ends: before the comment block or record and the 1Ah
  // just before them, or at FileSize when that is set and lies within.
  size_t dataEnd = 0;
  // Where the record (or its comment block) begins, for messages.
  size_t sauceAt = 0;
  std::optional<Sauce> sauce;
  // A record cut short (its id within the last 127 bytes) is left out of
  // the data and ignored, with this note.
  std::optional<std::string> note;
};

// The file's data and record. A problem if the record counts comment lines
// that are not there.
Result<SaucedFile> ReadSauce(const Bytes& file);

}  // namespace tools
