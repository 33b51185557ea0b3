// The command line: what a run of bbsad is asked to do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/record_format.h"
#include "tools/board/sources.h"

namespace app {

// What --record writes, by the path's extension (any other path: a directory).
RecordFormat RecordFormatOf(const std::filesystem::path& path);

inline constexpr int LargestScale = 8;

struct Options {
  bool headless = false;
  // Displayed frames at whose retrace one space bar keystroke is queued
  // (0: before the program starts), in ascending order.
  std::vector<uint64_t> keyFrames;
  std::optional<uint64_t> frameLimit;
  std::optional<std::filesystem::path> recordPath;
  RecordFormat recordFormat = RecordFormat::PngDirectory;
  // --scale N: recorded frames N x 320 by N x 240 (text N x 720 by N x 540
  // in a directory).
  std::optional<int> scale;
  std::optional<std::filesystem::path> tracePath;
  bool closeAtEnd = false;
  // Window only: whole multiples of the 4:3 picture; one adapter frame per
  // display refresh.
  bool integerScale = false;
  bool syncToDisplay = false;
  // --board, --logo, --pages, --end-screen: the board's own content.
  tools::BoardSources board;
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
