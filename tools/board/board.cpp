/*
 * Holds a whole board against its rules and gives back the first one broken, or none. CheckBoard
 * takes the blocks in a fixed order, so a board with several faults reports the earliest in that
 * order. Within a block the size comes before the content, because later steps index the bytes
 * without a bounds test of their own. The own palette and font may be absent.
 */
#include "tools/board/board.h"

#include <algorithm>
#include <iterator>

#include "tools/art/end_screen.h"
#include "tools/common/figures.h"
#include "tools/picture/decoder.h"
#include "tools/picture/encoder.h"
#include "tools/picture/rules.h"
#include "tools/pages/pages_block.h"

namespace tools {
namespace {

// Puts the block's name before the place: "end screen" and "row 22, column 0" become "end screen,
// row 22, column 0". The rule's text is passed on unchanged.
Problem InBlock(const std::string& block, const Problem& problem) {
  return {problem.place.empty() ? block : block + ", " + problem.place, problem.rule};
}

std::optional<Problem> CheckPictureBlock(const Bytes& block) {
  if (block.size() > PictureBlockCapacity) {
    return Problem{"picture block", "is " + Grouped(block.size()) + " bytes, at most " +
                                        Grouped(PictureBlockCapacity)};
  }
  // Its first bytes say what it is: the tag, then the version.
  if (block.size() < 4 || !std::equal(std::begin(PictureTag), std::end(PictureTag), block.begin()) ||
      block[3] != PictureVersion) {
    // A block shorter than the tag shows the bytes it has, an empty one "with nothing".
    const size_t shown = std::min<size_t>(block.size(), 4);
    std::string start;
    for (size_t at = 0; at < shown; ++at) {
      start += (at == 0 ? "" : " ") + HexByte(block[at]);
    }
    return Problem{"picture block", "begins " + (start.empty() ? std::string("with nothing") : start) +
                                        ", not its tag 'BBS' and version 1 (42h 42h 53h 01h)"};
  }
  // The picture rules need the decoded picture, so a stream that does not decode is reported first
  // and the rules are not tried.
  Result<IndexedPicture> picture = DecodePictureBlock(block);
  if (!picture.ok()) {
    return InBlock("picture block", picture.problem());
  }
  if (std::optional<Problem> problem = CheckPictureRules(picture.value())) {
    return InBlock("picture block", *problem);
  }
  return std::nullopt;
}

// Rows 22..24, where the cursor is left for the DOS prompt, are blank.
std::optional<Problem> CheckEndScreenBlock(const Bytes& cells) {
  // `cells` must already be known to have its full size. With 80 columns, row 22 begins at byte 2
  // x 80 x 22 = 3,520.
  for (int row = FirstBlankRow; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      size_t at = static_cast<size_t>(2 * (ScreenColumns * row + column));
      // The attribute counts too: a space in another colour is refused.
      if (cells[at] != BlankCharacter || cells[at + 1] != BlankAttribute) {
        return Problem{"row " + std::to_string(row) + ", column " + std::to_string(column),
                       "must be a space with attribute 0Fh (rows 22..24 are the DOS prompt's)"};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Problem> CheckBoard(const Board& board) {
  if (std::optional<Problem> problem = CheckPictureBlock(board.pictureBlock)) {
    return problem;
  }
  if (std::optional<Problem> problem = CheckTextPagesBlock(board.textPages)) {
    return InBlock("text pages", *problem);
  }
  if (board.endScreen.size() != EndScreenBytes) {
    return Problem{"end screen", "is " + Grouped(board.endScreen.size()) + " bytes, must be " +
                                     Grouped(EndScreenBytes)};
  }
  if (std::optional<Problem> problem = CheckEndScreenBlock(board.endScreen)) {
    return InBlock("end screen", *problem);
  }
  // Empty means that the board has no palette of its own and is in order; a palette cut short is
  // not.
  if (!board.endScreenPalette.empty()) {
    if (board.endScreenPalette.size() != EndScreenPaletteBytes) {
      return Problem{"end screen's palette", "is " + Grouped(board.endScreenPalette.size()) + " bytes, must be " +
                                                 Grouped(EndScreenPaletteBytes)};
    }
    for (size_t i = 0; i < EndScreenPaletteBytes; ++i) {
      // The palette goes to the DAC, whose components have 6 bits. Byte 10 belongs to colour 10 /
      // 3 = 3.
      if (board.endScreenPalette[i] > 63) {
        return Problem{"end screen's palette", "colour " + std::to_string(i / 3) + " has a component of " +
                                                   std::to_string(board.endScreenPalette[i]) + ", above 63"};
      }
    }
  }
  // Only the size is checked, as any bit pattern is a possible glyph.
  if (!board.endScreenFont.empty() && board.endScreenFont.size() != EndScreenFontBytes) {
    return Problem{"end screen's font", "is " + Grouped(board.endScreenFont.size()) + " bytes, must be " +
                                            Grouped(EndScreenFontBytes) + " (256 glyphs of 16 lines)"};
  }
  return std::nullopt;
}

}  // namespace tools
