/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status and output.
 * Its two streams go to files in the caller's scratch folder, so a full pipe cannot block the
 * child while the parent waits. The files are emptied at each run, so runs sharing a folder must
 * not overlap.
 */
#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test {

const std::string PictureTool = BBSAD_PICTURE_TOOL;
const std::string PagesTool = BBSAD_PAGES_TOOL;
const std::string EndScreenTool = BBSAD_ENDSCREEN_TOOL;
const std::string EmbedTool = BBSAD_EMBED_TOOL;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& scratchFolder) {
  std::string outPath = scratchFolder + "/stdout.txt";
  std::string errPath = scratchFolder + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into `words`, which must be complete before this loop and outlive the spawn.
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  pid_t child = 0;
  int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  int wait = 0;
  waitpid(child, &wait, 0);
  ToolRun run;
  // A child ended by a signal has no exit status.
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  run.out = Slurp(outPath);
  run.err = Slurp(errPath);
  return run;
}

}  // namespace test
