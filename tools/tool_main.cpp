/*
 * Holds what the command-line tools share: reading arguments, reporting a refused file, and a
 * whole run for tools that turn one file into another. RunFileConverter uses the other two and
 * supplies the order of steps, while the converter supplies the texts, the size limit and the
 * conversion. Results go back as exit codes for main to return.
 */
#include "tools/tool_main.h"

#include <iostream>

#include "host/command_line.h"
#include "host/ending_signals.h"
#include "tools/common/file_io.h"

namespace tools {

// No value means carry on; a value is the exit code to return at once. Help and version go to
// standard output with 0, a refusal to standard error with UsageError.
std::optional<int> ReadToolArguments(CLI::App& app, int argc, char** argv, const CommandLineTexts& texts) {
  // Without a version text the tool has no --version option.
  if (!texts.version.empty()) {
    app.set_version_flag("--version", texts.version);
  }
  const host::ArgumentsRead read = host::ReadArguments(app, argc, argv);
  switch (read.outcome) {
    case host::ArgumentsRead::Outcome::Help:
      std::cout << (texts.help.empty() ? app.help() : texts.help);
      return 0;
    case host::ArgumentsRead::Outcome::Version:
      std::cout << texts.version << '\n';
      return 0;
    case host::ArgumentsRead::Outcome::Refused:
      std::cerr << host::RefusalLine(texts.name, read.problem, texts.helpHint) << '\n';
      return UsageError;
    case host::ArgumentsRead::Outcome::Run:
      break;
  }
  return std::nullopt;
}

int RefuseFile(const std::string& path, const Problem& problem) {
  std::cerr << FormatProblem(path, problem) << '\n';
  return ContentError;
}

int RunFileConverter(const FileConverter& converter, int argc, char** argv) {
  // No signal leaves the output's temporary behind.
  host::RemoveTemporariesOnEndingSignals();
  CLI::App app(converter.description, converter.name);
  std::string inputPath;
  std::string outputPath;
  app.add_option("IN", inputPath, converter.inputHelp)->required()->check(host::NonEmptyPath());
  app.add_option("OUT", outputPath, converter.outputHelp)->required()->check(host::NonEmptyPath());
  if (std::optional<int> exit = ReadToolArguments(app, argc, argv, {.name = converter.name})) {
    return *exit;
  }

  // Comes before reading, so clashing paths are refused whatever the input holds.
  if (std::optional<FailedOutput> shared = RefuseSharedFiles({inputPath}, {outputPath})) {
    return RefuseFile(shared->path, shared->problem);
  }
  Result<Bytes> input = ReadInputFile(inputPath, converter.inputLimit);
  if (!input.ok()) {
    return RefuseFile(inputPath, input.problem());
  }
  // Problems in the conversion are reported under the input's path, those in writing under the
  // output's.
  Result<Bytes> output = converter.convert(input.value(), inputPath);
  if (!output.ok()) {
    return RefuseFile(inputPath, output.problem());
  }
  if (std::optional<Problem> problem = WriteFileAtomically(outputPath, output.value())) {
    return RefuseFile(outputPath, *problem);
  }
  return 0;
}

}  // namespace tools
