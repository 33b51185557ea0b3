// The end screen: 80 x 25 text cells, character then attribute, 4,000 bytes,
// copied unchanged into text memory at B800h. Rows and columns in messages
// count from 0.
//
// Rules the show relies on: no cell has the blink bit (attribute bit 7), and
// rows 22..24, where the cursor is left, hold spaces with attribute 0Fh.
#pragma once

#include <optional>
#include <string_view>

#include "tools/problem.h"

namespace tools {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr size_t EndScreenBytes = 2 * ScreenColumns * ScreenRows;
inline constexpr int FirstBlankRow = 22;
inline constexpr uint8_t BlankCharacter = 0x20;
inline constexpr uint8_t BlankAttribute = 0x0F;
inline constexpr uint8_t BlinkBit = 0x80;

enum class ScreenFormat {
  Bin,  // the 4,000 cell bytes as text memory holds them
  Ans,  // text drawn with ANSI escape sequences
};

// By the file's extension, .bin or .ans in any case.
std::optional<ScreenFormat> ScreenFormatOfPath(std::string_view path);

std::optional<Problem> CheckEndScreenRules(const Bytes& cells);

// The cells of a .BIN: exactly 4,000 bytes once a SAUCE record is dropped.
Result<Bytes> ImportBinScreen(const Bytes& file);
// The cells an .ANS draws on an 80 x 25 screen (see ansi_screen.cpp).
Result<Bytes> ImportAnsScreen(const Bytes& file);

// Import in the given format, then check the rules.
Result<Bytes> BuildEndScreen(const Bytes& file, ScreenFormat format);

}  // namespace tools
