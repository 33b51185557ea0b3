#include "app/board/board_loading.h"

#include <cstdio>

#include "tools/board/program_tables.h"

namespace app {

std::optional<std::string> LoadBoard(const tools::BoardSources& sources) {
  if (!sources.Any()) {
    return std::nullopt;
  }
  // The logo as BBSAD.EXE shows it: in the picture block's whole room.
  tools::CompiledBoard compiled = tools::CompileBoard(sources, tools::BoardInProgramTables());
  if (!compiled.board) {
    return compiled.problemLine;
  }
  // Standard output is the program's DOS output alone.
  for (const std::vector<std::string>* lines : {&compiled.accounts, &compiled.notes}) {
    for (const std::string& line : *lines) std::fprintf(stderr, "%s\n", line.c_str());
  }
  tools::PutBoardInProgramTables(*compiled.board);
  return std::nullopt;
}

}  // namespace app
