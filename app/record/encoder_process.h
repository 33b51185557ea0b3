// A child process (ffmpeg) started from an argument vector, never through a
// shell, that reads what we write on its standard input. Its standard
// output goes to /dev/null and its messages to a private temporary file,
// from which the last line is quoted when it fails. It runs in a process
// group of its own, so that a Ctrl+C at the terminal reaches only bbsad,
// which then lets it finish (or, on a second one, kills it: it is a helper
// of host/temporaries.h while it runs).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

class EncoderProcess {
 public:
  // Starts `program` with `arguments` (argv[1]...), with `output` (when
  // not -1) as its descriptor 3; throws FatalError, here and below, with a
  // line that begins with `context`.
  EncoderProcess(const std::filesystem::path& program, std::string context,
                 const std::vector<std::string>& arguments, int output = -1);
  // Stops a process that was not finished (SIGKILL) and waits for it.
  ~EncoderProcess();
  EncoderProcess(const EncoderProcess&) = delete;
  EncoderProcess& operator=(const EncoderProcess&) = delete;

  // Writes all of `bytes` to its standard input; throws FatalError when it
  // has stopped reading.
  void Write(const uint8_t* bytes, size_t count);
  // Closes its standard input and waits for it to end; throws FatalError
  // unless it exits with status 0.
  void Finish();
  // Its last line of messages, or "", with `alias` in place of every
  // `name` (a temporary's name in place of the file the user gave).
  std::string LastMessage();
  void ShowNameAs(std::string name, std::string alias);

 private:
  [[noreturn]] void Failed(const std::string& what);
  int Wait();

  std::string name_;
  std::string context_;
  pid_t pid_ = -1;
  int input_ = -1;          // the write end of its standard input
  std::FILE* messages_ = nullptr;
  std::string hiddenName_;
  std::string shownName_;
};

}  // namespace app
