// The board's own content for this run (--board, --logo, --pages,
// --end-screen): read and checked by the tools' code, then put into the
// program's tables before the program runs, so the window, the trace and
// the recordings all show it.
#pragma once

#include <optional>
#include <string>

#include "tools/board/sources.h"

namespace app {

// Nothing when every given file is good and in the tables (the tools' notes
// on them, if any, on standard error); otherwise the tool's one line for the
// first file refused, and the tables are unchanged.
std::optional<std::string> LoadBoard(const tools::BoardSources& sources);

}  // namespace app
