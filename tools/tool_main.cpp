#include "tools/tool_main.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "host/ending_signals.h"
#include "tools/file_io.h"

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
  app.add_option("IN", inputPath, tool.inputHelp)->required();
  app.add_option("OUT", outputPath, tool.outputHelp)->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << tool.name << ": " << message << " (see --help)\n";
    return UsageError;
  }

  if (std::optional<FailedOutput> shared = RefuseSharedFiles({inputPath}, {outputPath})) {
    return Fail(shared->path, shared->problem);
  }
  Result<Bytes> input = ReadWholeFile(inputPath);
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
