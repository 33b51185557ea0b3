/*
 * Builds a board from the defaults, an optional board file and up to three content files. Three
 * small adapters give the converters one signature, so a single loop can read, convert and store
 * each block. The first failure is returned as a problem line with the path of its file.
 */
#include "tools/board_sources.h"

#include "tools/board_file.h"
#include "tools/end_screen.h"
#include "tools/file_io.h"
#include "tools/picture_block.h"
#include "tools/text_pages.h"

namespace tools {
namespace {

// One content file through its tool's conversion.
Result<Bytes> Compile(const std::string& path, Result<Bytes> (*convert)(const Bytes&, const std::string&)) {
  Result<Bytes> file = ReadWholeFile(path);
  if (!file.ok()) {
    return file;
  }
  return convert(file.value(), path);
}

// The path is unused here; only the end screen needs it, to tell its format.
Result<Bytes> ConvertLogo(const Bytes& file, const std::string&) {
  return BuildPictureBlock(file);
}

Result<Bytes> ConvertPages(const Bytes& file, const std::string&) {
  return CompileTextPages(file);
}

Result<Bytes> ConvertEndScreen(const Bytes& file, const std::string& path) {
  std::optional<ScreenFormat> format = ScreenFormatOfPath(path);
  if (!format) {
    return Problem{"", "is neither a .bin nor an .ans file"};
  }
  return BuildEndScreen(file, *format);
}

CompiledBoard Refuse(const std::string& path, const Problem& problem) {
  return {std::nullopt, FormatProblem(path, problem)};
}

}  // namespace

CompiledBoard CompileBoard(const BoardSources& sources, const Board& defaults) {
  Board board = defaults;
  if (sources.board) {
    Result<Bytes> file = ReadWholeFile(*sources.board);
    if (!file.ok()) {
      return Refuse(*sources.board, file.problem());
    }
    Result<Board> read = DecodeBoardFile(file.value());
    if (!read.ok()) {
      return Refuse(*sources.board, read.problem());
    }
    // Takes the place of all the defaults, so it must come before the loop, whose files replace
    // single blocks.
    board = read.value();
  }
  // Holds references: converting a piece writes straight into the local board, which is dropped if
  // a later piece is refused.
  struct Piece {
    const std::optional<std::string>& path;
    Result<Bytes> (*convert)(const Bytes&, const std::string&);
    Bytes& block;
  };
  for (const Piece& piece : {Piece{sources.logo, ConvertLogo, board.pictureBlock},
                             Piece{sources.pages, ConvertPages, board.textPages},
                             Piece{sources.endScreen, ConvertEndScreen, board.endScreen}}) {
    if (!piece.path) {
      continue;
    }
    Result<Bytes> block = Compile(*piece.path, piece.convert);
    if (!block.ok()) {
      return Refuse(*piece.path, block.problem());
    }
    piece.block = block.value();
  }
  if (sources.endScreen) {
    // Without this, the flag of a board file given beside the new screen would stay on.
    board.iceColours = false;  // the end-screen tool's own screens keep bit 7 clear
  }
  return {board, ""};
}

}  // namespace tools
