#include "app/record/encoder_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/messages/fatal_error.h"
#include "host/patient_write.h"
#include "host/temporaries.h"

extern char** environ;

namespace app {
namespace {

// The descriptor the child finds `output` on.
constexpr int OutputDescriptor = 3;
// After a signal, the encoder is given the frames so far unless it takes
// nothing for this long (it waits on a reader that is stuck).
constexpr int EncoderGraceMilliseconds = 1000;

// A write to a pipe whose reader is gone raises SIGPIPE, which would end
// bbsad before it can clean up: block it around the write and take it back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
      const timespec immediately{};
      sigtimedwait(&pipeSignal_, nullptr, &immediately);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipeSignal_;
  sigset_t previous_;
};

}  // namespace

EncoderProcess::EncoderProcess(const std::filesystem::path& program, std::string context,
                               const std::vector<std::string>& arguments, int output)
    : name_(program.filename().string()), context_(std::move(context)) {
  messages_ = std::tmpfile();
  if (messages_ == nullptr) throw FatalError(WithSystemReason(context_ + ": cannot start " + name_, errno));
  fcntl(fileno(messages_), F_SETFD, FD_CLOEXEC);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    const int reason = errno;
    std::fclose(messages_);
    throw FatalError(WithSystemReason(context_ + ": cannot start " + name_, reason));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(messages_), STDERR_FILENO);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, OutputDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&actions, output >= 0 ? OutputDescriptor + 1
                                                                 : STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  const int spawned =
      posix_spawn(&pid_, program.c_str(), &actions, &attributes, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeEnds[0]);
  if (spawned != 0) {
    close(pipeEnds[1]);
    std::fclose(messages_);
    pid_ = -1;
    throw FatalError(WithSystemReason(context_ + ": cannot start " + program.string(), spawned));
  }
  input_ = pipeEnds[1];
  // Our end only: a write finds no room at once, and waits in steps that a
  // request to end breaks (an encoder stuck on a FIFO's reader holds no one).
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  host::RegisterHelper(pid_);
}

EncoderProcess::~EncoderProcess() {
  if (input_ >= 0) close(input_);
  if (pid_ > 0) {
    // What it has not finished is discarded: SIGKILL, since an encoder
    // blocked on a stuck reader would not heed SIGTERM.
    kill(pid_, SIGKILL);
    Wait();
  }
  if (messages_ != nullptr) std::fclose(messages_);
}

void EncoderProcess::Write(const uint8_t* bytes, size_t count) {
  SigpipeHeld held;
  if (const int reason = host::WritePatiently(input_, bytes, count, EncoderGraceMilliseconds);
      reason != 0) {
    close(input_);
    input_ = -1;
    if (reason == EINTR) {
      // The run was asked to end while the encoder took nothing more.
      kill(pid_, SIGKILL);
      Wait();
      throw FatalError(context_ + ": interrupted while " + name_ + " took no more");
    }
    const int status = Wait();
    if (reason == EPIPE) Failed(name_ + " stopped (exit status " + std::to_string(status) + ")");
    Failed(WithSystemReason("cannot write to " + name_, reason));
  }
}

void EncoderProcess::Finish() {
  close(input_);
  input_ = -1;
  const int status = Wait();
  if (status != 0) Failed(name_ + " failed (exit status " + std::to_string(status) + ")");
}

int EncoderProcess::Wait() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) {
      host::ForgetHelper(pid_);
      pid_ = -1;
      return -1;
    }
  }
  host::ForgetHelper(pid_);
  pid_ = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

std::string EncoderProcess::LastMessage() {
  std::fflush(messages_);
  std::rewind(messages_);
  std::string last;
  char line[512];
  while (std::fgets(line, sizeof line, messages_) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
      text.pop_back();
    }
    if (!text.empty()) last = text;
  }
  for (size_t at = 0; !hiddenName_.empty() && (at = last.find(hiddenName_, at)) != std::string::npos;
       at += shownName_.size()) {
    last.replace(at, hiddenName_.size(), shownName_);
  }
  return last;
}

void EncoderProcess::ShowNameAs(std::string name, std::string alias) {
  hiddenName_ = std::move(name);
  shownName_ = std::move(alias);
}

void EncoderProcess::Failed(const std::string& what) {
  const std::string message = LastMessage();
  throw FatalError(context_ + ": " + (message.empty() ? what : what + ": " + message));
}

}  // namespace app
