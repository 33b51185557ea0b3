/*
 * Builds a board in layers: the defaults, then a whole board file, then the logo, the pages and
 * the end screen, each over what lies below. Each file is read under its own size limit and
 * converted; the first one that fails ends the work, and its problem line comes back without a
 * board.
 */
#include "tools/board/sources.h"

#include "tools/board/board_file.h"
#include "tools/common/input_file.h"
#include "tools/board/input_limits.h"
#include "tools/pages/text_pages.h"

namespace tools {
namespace {

CompiledBoard Refuse(const std::string& path, const Problem& problem) {
  return {std::nullopt, FormatProblem(path, problem), {}, {}};
}

}  // namespace

CompiledBoard CompileBoard(const BoardSources& sources, const Board& defaults) {
  CompiledBoard compiled{defaults, "", {}, {}};
  // Refers into the optional, which the defaults have filled, so each step below changes the
  // result in place.
  Board& board = *compiled.board;
  // Each file whole, then through its tool's conversion.
  if (sources.board) {
    Result<Bytes> file = ReadInputFile(*sources.board, BoardFileLimit);
    if (!file.ok()) return Refuse(*sources.board, file.problem());
    Result<Board> decoded = DecodeBoardFile(file.value());
    if (!decoded.ok()) return Refuse(*sources.board, decoded.problem());
    // Replaces everything, the iCE setting, palette and font too, so this step must come before
    // the single files or it would undo them.
    board = decoded.value();
  }
  if (sources.logo) {
    Result<Bytes> file = ReadInputFile(*sources.logo, LogoFileLimit);
    if (!file.ok()) return Refuse(*sources.logo, file.problem());
    Result<ImportedPicture> picture = ImportPicture(file.value(), sources.pictureOptions);
    if (!picture.ok()) return Refuse(*sources.logo, picture.problem());
    board.pictureBlock = picture.value().block;
    compiled.accounts.push_back(*sources.logo + ": " + picture.value().summary);
  }
  if (sources.pages) {
    Result<Bytes> file = ReadInputFile(*sources.pages, PagesFileLimit);
    if (!file.ok()) return Refuse(*sources.pages, file.problem());
    Result<CompiledPages> pages = CompilePages(file.value());
    if (!pages.ok()) return Refuse(*sources.pages, pages.problem());
    board.textPages = pages.value().pages;
    for (const std::string& note : pages.value().notes) {
      compiled.accounts.push_back(*sources.pages + ": " + note);
    }
  }
  if (sources.endScreen) {
    const std::string& path = *sources.endScreen;
    Result<Bytes> file = ReadInputFile(path, EndScreenFileLimit);
    if (!file.ok()) return Refuse(path, file.problem());
    Result<ImportedScreen> screen =
        ImportEndScreen(file.value(), ScreenFormatOfPath(path), sources.endScreenOptions);
    if (!screen.ok()) return Refuse(path, screen.problem());
    // The four parts change together. A new screen without a palette or font of its own must not
    // keep those of the board file's screen.
    board.endScreen = screen.value().cells;
    board.iceColours = screen.value().iceColours;
    board.endScreenPalette = screen.value().palette;
    board.endScreenFont = screen.value().font;
    for (const std::string& note : screen.value().notes) {
      compiled.notes.push_back(path + ": " + note);
    }
  }
  return compiled;
}

}  // namespace tools
