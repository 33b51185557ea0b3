#include "tools/tool_main.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "host/command_line.h"
#include "host/ending_signals.h"
#include "tools/common/file_io.h"

namespace tools {
namespace {

inline constexpr int ContentError = 1;
inline constexpr int UsageError = 2;

int Fail(const std::string& path, const Problem& problem) {
  std::cerr << FormatProblem(path, problem) << '\n';
  return ContentError;
}

}  // namespace

int RunTool(const ToolSpec& tool, int argc, char** argv) {
  // No signal leaves the output's temporary behind.
  host::RemoveTemporariesOnEndingSignals();
  CLI::App app(tool.description, tool.name);
  std::string inputPath;
  std::string outputPath;
  app.add_option("IN", inputPath, tool.inputHelp)->required()->check(host::NonEmptyPath());
  app.add_option("OUT", outputPath, tool.outputHelp)->required()->check(host::NonEmptyPath());
  const host::ArgumentsRead read = host::ReadArguments(app, argc, argv);
  switch (read.outcome) {
    case host::ArgumentsRead::Outcome::Help:
    case host::ArgumentsRead::Outcome::Version:
      std::cout << app.help();
      return 0;
    case host::ArgumentsRead::Outcome::Refused:
      std::cerr << tool.name << ": " << read.problem << " (see --help)\n";
      return UsageError;
    case host::ArgumentsRead::Outcome::Run:
      break;
  }

  if (std::optional<FailedOutput> shared = RefuseSharedFiles({inputPath}, {outputPath})) {
    return Fail(shared->path, shared->problem);
  }
  Result<Bytes> input = ReadInputFile(inputPath, tool.inputLimit);
  if (!input.ok()) {
    return Fail(inputPath, input.problem());
  }
  Result<Bytes> output = tool.convert(input.value(), inputPath);
  if (!output.ok()) {
    return Fail(inputPath, output.problem());
  }
  if (std::optional<Problem> problem = WriteFileAtomically(outputPath, output.value())) {
    return Fail(outputPath, *problem);
  }
  return 0;
}

}  // namespace tools
