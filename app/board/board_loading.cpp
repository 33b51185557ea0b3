#include "app/board/board_loading.h"

#include "tools/program_tables.h"

namespace app {

std::optional<std::string> LoadBoard(const tools::BoardSources& sources) {
  if (!sources.Any()) {
    return std::nullopt;
  }
  tools::CompiledBoard compiled = tools::CompileBoard(sources, tools::BoardInProgramTables());
  if (!compiled.board) {
    return compiled.problemLine;
  }
  tools::PutBoardInProgramTables(*compiled.board);
  return std::nullopt;
}

}  // namespace app
