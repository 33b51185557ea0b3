/*
 * Starts a child process with posix_spawnp, optionally signals it after a delay, waits for it to
 * end and returns its exit status and outputs. The outputs go to files in a temporary directory
 * rather than pipes, so a child that writes a lot cannot block on a full pipe while the parent
 * waits.
 */
#include "tests/support/run_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <sstream>

#include "tests/support/temp_directory.h"

extern char** environ;

namespace app_test {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A variable named in the options is dropped from the inherited ones here and added back below
// only if it has a value, so nullopt removes it and no name is passed twice on its account.
std::vector<std::string> ChildEnvironment(const BinaryOptions& options) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    if (options.environment.count(name) == 0) variables.push_back(entry);
  }
  for (const auto& [name, value] : options.environment) {
    if (value) variables.push_back(name + "=" + *value);
  }
  return variables;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive them and stay
// unchanged. The closing null marks the end of the list for the child.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string BbsadPath() {
  const char* directory = std::getenv("BBSAD_BINARY_DIR");
  return directory == nullptr ? "" : std::string(directory) + "/bbsad";
}

BinaryRun RunBbsad(const std::vector<std::string>& arguments, const BinaryOptions& options) {
  std::vector<std::string> argv = {BbsadPath()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv, options);
}

BinaryRun RunProgram(const std::vector<std::string>& programAndArguments, const BinaryOptions& options) {
  // Removed on return, so both files are read before then.
  TempDirectory captures;
  const auto outPath = captures / "stdout";
  const auto errPath = captures / "stderr";

  std::vector<std::string> argv = programAndArguments;
  std::vector<std::string> environment = ChildEnvironment(options);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added: the output files are opened before the directory
  // changes, so a relative path to them still resolves from the parent's directory.
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  pid_t child = 0;
  auto argvPointers = Pointers(argv);
  auto environmentPointers = Pointers(environment);
  BinaryRun run;
  const int spawned = posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, argvPointers.data(),
                                   environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The program did not start: exitStatus stays -1 and both outputs stay empty.
  if (spawned != 0) return run;
  int status = 0;
  if (options.signalAfter) {
    std::this_thread::sleep_for(options.signalAfter->first);
    // The child has not been waited for yet, so its process id cannot have passed to another
    // process even if it has already ended.
    kill(child, options.signalAfter->second);
  }
  // A signal handled in the parent can interrupt the wait, which is then simply repeated.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by SIGTERM, signal 15, gives 143.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.standardOutput = Slurp(outPath);
  run.standardError = Slurp(errPath);
  return run;
}

}  // namespace app_test
