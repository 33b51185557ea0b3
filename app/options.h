// The command line: what a run of bbsad is asked to do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  // Displayed frames at whose retrace one space bar keystroke is queued
  // (0: before the program starts), in ascending order.
  std::vector<uint64_t> keyFrames;
  std::optional<uint64_t> frameLimit;
  std::optional<std::filesystem::path> recordDirectory;
  std::optional<std::filesystem::path> tracePath;
  bool closeAtEnd = false;
  // Hidden: the wall-clock time of every frame the window presents (bench/).
  std::optional<std::filesystem::path> presentLog;
};

// The result of reading the command line: either options to run with, or an
// exit status with the text for standard output (help, version) or the one
// line for standard error.
struct CommandLine {
  std::optional<Options> options;
  int exitStatus = 0;
  std::string standardOutput;
  std::string errorLine;
};

inline constexpr int UsageExitStatus = 2;

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help.
const std::string& HelpText();

}  // namespace app
