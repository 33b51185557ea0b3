#include "app/board/board_loading.h"

#include <cstdio>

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
  for (const std::string& note : compiled.notes) {
    std::fprintf(stderr, "%s\n", note.c_str());
  }
  tools::PutBoardInProgramTables(*compiled.board);
  return std::nullopt;
}

}  // namespace app
