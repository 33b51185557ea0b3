// The command-line options that name a board's content, shared by bbsad and
// bbsad-brand: --board, --logo, --pages, --end-screen (and the options of
// the tools that read those files).
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "tools/board/sources.h"

namespace tools {

void AddBoardOptions(CLI::App& app, BoardSources& sources);

// As for an output `comPath` (NAME.COM): the logo fitted to the room
// BBSAD.COM leaves it (none known: the block's whole room), its notes naming
// NAME.EXE as the program with more room.
void FitLogoToComRoom(BoardSources& sources, const std::string& comPath);

// Their lines in --help, in the layout of both programs' help texts, with
// `examples` (indented lines, or empty) after them.
std::string BoardOptionsHelp(const std::string& examples = "");

}  // namespace tools
