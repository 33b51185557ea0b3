// Runs the built bbsad (from BBSAD_BINARY_DIR) as a child process with
// standard input from /dev/null and its two outputs captured.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

struct BinaryRun {
  int exitStatus = -1;  // 128 + n when killed by signal n
  std::string standardOutput;
  std::string standardError;
};

struct BinaryOptions {
  // Variables to set (a value) or to remove (nullopt) for the child.
  std::map<std::string, std::optional<std::string>> environment;
  std::string workingDirectory;
  // A signal to send to the child after a delay.
  std::optional<std::pair<std::chrono::milliseconds, int>> signalAfter;
};

// The path of the built bbsad, or "" when BBSAD_BINARY_DIR is not set.
std::string BbsadPath();

BinaryRun RunBbsad(const std::vector<std::string>& arguments, const BinaryOptions& options = {});
// Any program: `argv[0]` is looked up on the PATH when it has no slash.
BinaryRun RunProgram(const std::vector<std::string>& argv, const BinaryOptions& options = {});

}  // namespace app_test
