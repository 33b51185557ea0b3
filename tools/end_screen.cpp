/*
 * Imports an 80 x 25 text screen from cell bytes or ANSI art and checks it against the rules for
 * the end screen. BuildEndScreen picks the importer by format and runs CheckEndScreenRules on what
 * it returns; the first problem from either step ends the work.
 */
#include "tools/end_screen.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "tools/sauce.h"

namespace tools {
namespace {

std::string CellPlace(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// Only the text is lowered, so the suffix must be given in lower case. The size test comes first
// because the iterator would otherwise start before the text.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

}  // namespace

std::optional<ScreenFormat> ScreenFormatOfPath(std::string_view path) {
  if (EndsWithIgnoringCase(path, ".bin")) {
    return ScreenFormat::Bin;
  }
  if (EndsWithIgnoringCase(path, ".ans")) {
    return ScreenFormat::Ans;
  }
  return std::nullopt;
}

// Expects all 4,000 bytes, as it indexes without checking the size. Blink is tested over the whole
// screen first, so a space with attribute 8Fh in row 22 is reported for blinking, not for failing
// to be blank.
std::optional<Problem> CheckEndScreenRules(const Bytes& cells) {
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      // The attribute follows the character: row 1, column 2 has it at 2 * (80 + 2) + 1 = 165.
      uint8_t attribute = cells[static_cast<size_t>(2 * (ScreenColumns * row + column) + 1)];
      if (attribute & BlinkBit) {
        return Problem{CellPlace(row, column),
                       "attribute " + HexByte(attribute) + " has the blink bit (80h) set"};
      }
    }
  }
  for (int row = FirstBlankRow; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      size_t at = static_cast<size_t>(2 * (ScreenColumns * row + column));
      if (cells[at] != BlankCharacter || cells[at + 1] != BlankAttribute) {
        return Problem{CellPlace(row, column), "must be a space with attribute 0Fh"};
      }
    }
  }
  return std::nullopt;
}

Result<Bytes> ImportBinScreen(const Bytes& file) {
  Result<Bytes> cells = StripSauce(file);
  if (!cells.ok()) {
    return cells;
  }
  if (cells.value().size() != EndScreenBytes) {
    // A changed size means a record was dropped; the message says so because its count then
    // differs from the file's size.
    std::string without = cells.value().size() == file.size() ? "" : " without its SAUCE record";
    return Problem{"", "is " + std::to_string(cells.value().size()) + " bytes" + without +
                           ", must be 4000 (80 x 25 cells of character and attribute)"};
  }
  return cells;
}

Result<Bytes> BuildEndScreen(const Bytes& file, ScreenFormat format) {
  Result<Bytes> cells = format == ScreenFormat::Bin ? ImportBinScreen(file) : ImportAnsScreen(file);
  if (!cells.ok()) {
    return cells;
  }
  if (std::optional<Problem> problem = CheckEndScreenRules(cells.value())) {
    return *problem;
  }
  return cells;
}

}  // namespace tools
