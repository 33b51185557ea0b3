// What the mains of bbsad's tools share: their exit statuses, the reading of
// their command lines by the rules of host/command_line.h, the one line of a
// refused file, and the whole main of a tool that converts one file into
// another.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>

#include "tools/common/input_file.h"
#include "tools/common/problem.h"

namespace tools {

// A file refused, or one that cannot be written.
inline constexpr int ContentError = 1;
// A wrong command line.
inline constexpr int UsageError = 2;

// How a tool answers --help and --version, and names itself in a refusal.
struct CommandLineTexts {
  std::string name;                 // bbsad-picture: the start of a refusal's line
  std::string help = {};            // --help; empty: the options' own help, from CLI11
  std::string version = {};         // the line of --version; empty: no --version
  std::string helpHint = "--help";  // the end of a refusal: "(see --help)"
};

// Reads `argc, argv` into `app` (host::ReadArguments), with --version when
// `texts` has a version. Nothing when the tool
// is to run on; otherwise the status to exit with, after the help or the
// version on standard output, or the refusal on standard error:
// "NAME: PROBLEM (see HINT)".
std::optional<int> ReadToolArguments(CLI::App& app, int argc, char** argv, const CommandLineTexts& texts);

// "PATH:PLACE: RULE" on standard error; returns ContentError.
int RefuseFile(const std::string& path, const Problem& problem);

// A tool of the form `NAME IN OUT` that turns one file into another.
struct FileConverter {
  std::string name;         // bbsad-pages
  std::string description;  // the first line of --help
  std::string inputHelp;
  std::string outputHelp;
  std::function<Result<Bytes>(const Bytes& input, const std::string& inputPath)> convert;
  InputLimit inputLimit;
};

// The whole main of such a tool, --help included. Reads IN, converts it,
// writes OUT through a temporary file (a device, FIFO or terminal in place).
// OUT may not be IN. Any problem is one line on standard error,
// "PATH:PLACE: RULE", with exit status 1 (2 for a wrong command line), and
// OUT is then neither created nor changed; nor does a signal leave a
// temporary behind. An input larger than the tool's limit is refused before
// it is read.
int RunFileConverter(const FileConverter& converter, int argc, char** argv);

}  // namespace tools
