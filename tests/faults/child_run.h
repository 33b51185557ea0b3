// Runs a program as a child process (no shell): arguments, environment
// changes, standard input from /dev/null, both outputs captured (or standard
// output a pipe that nobody reads); optionally signals sent after delays,
// and signals ignored from the start as nohup and background jobs do. The
// child starts with every other signal at its default action. Returns how
// it ended and how long it took.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace faults {

struct ChildOptions {
  // Variables to set (a value) or to remove (nullopt).
  std::map<std::string, std::optional<std::string>> environment;
  std::optional<std::pair<std::chrono::milliseconds, int>> signalAfter;
  // More signals, each at its time from the start.
  std::vector<std::pair<std::chrono::milliseconds, int>> laterSignals;
  // Ignored (SIG_IGN) when the child starts.
  std::vector<int> ignoredSignals;
  // Standard output a pipe whose reading end is already closed.
  bool closedStandardOutput = false;
  // Standard output this file (made or emptied) instead of a pipe.
  std::string standardOutputFile;
  // Killed (SIGKILL) when still running after this long.
  std::chrono::milliseconds timeout{60'000};
};

struct ChildRun {
  int exitStatus = -1;  // -1 when it did not exit
  int signal = 0;       // the signal that ended it, if one did
  bool timedOut = false;
  std::string standardOutput;
  std::string standardError;
  // From the signal (if one was sent) or the start, to the end.
  std::chrono::milliseconds ending{0};
};

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const ChildOptions& options = {});

// The built bbsad: $BBSAD_BINARY_DIR/bbsad.
std::string BbsadProgram();

// Whether a program is on the PATH.
bool OnPath(const std::string& program);

}  // namespace faults
