/*
 * Starts a child with posix_spawn and watches it from one loop that sends due signals, empties the
 * output pipes and asks whether the child has ended. Descriptors, argument and environment arrays
 * and signal settings are all prepared before the spawn, as none of this code runs inside the
 * child. The pipes must be emptied while the child runs, because a full pipe would block its
 * writes and keep it from ending. The lookups at the end let tests skip when a program is not
 * there.
 */
#include "tests/faults/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace faults {
namespace {

using Clock = std::chrono::steady_clock;

// Starts from this process's environment and lays the changes over it. The map keeps one value per
// name, so a change replaces the inherited entry instead of adding a second one.
std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    // Splits at the first equals sign, as values may hold more: "A=b=c" gives the name A and the
    // value "b=c".
    size_t equals = text.find('=');
    if (equals != std::string::npos) {
      variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  for (const auto& [name, value] : options.environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables) {
    entries.push_back(name + "=" + value);
  }
  return entries;
}

// The pointers borrow the strings' own buffers, so `words` must outlive them and stay unchanged
// until the spawn. The null at the end is how posix_spawn finds the length.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Reads what is there on the two pipes without blocking; false once both
// are closed.
bool Drain(int (&pipes)[2], std::string* (&into)[2], int waitMs) {
  pollfd fds[2];
  int open = 0;
  for (int i = 0; i < 2; ++i) {
    fds[i] = {pipes[i], POLLIN, 0};
    open += pipes[i] >= 0;
  }
  if (open == 0) {
    return false;
  }
  // A timeout or an interrupted poll counts as "still open", so the caller just comes back. poll
  // skips negative descriptors, which lets a closed pipe keep its slot.
  if (poll(fds, 2, waitMs) <= 0) {
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    // POLLHUP alone must lead to a read too, since that read returns the 0 that marks the end. One
    // read per ready pipe and call cannot block; more data waits for the next call.
    if (pipes[i] >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[65536];
      ssize_t got = read(pipes[i], buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(pipes[i]);
        // The -1 marks the pipe as closed for the next poll and for the caller's final close loop.
        pipes[i] = -1;
      }
    }
  }
  return true;
}

}  // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const ChildOptions& options) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) {
    throw std::runtime_error("cannot make pipes");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int closedPipe[2] = {-1, -1};
  if (options.closedStandardOutput) {
    if (pipe(closedPipe) != 0) {
      throw std::runtime_error("cannot make pipes");
    }
    // With the only reading end closed before the spawn, the child's writes to standard output
    // fail with EPIPE, and raise SIGPIPE unless it is ignored.
    close(closedPipe[0]);
    posix_spawn_file_actions_adddup2(&actions, closedPipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, closedPipe[1]);
  } else if (!options.standardOutputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, options.standardOutputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);

  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> variables = ChildEnvironment(options);
  std::vector<char*> envp = Pointers(variables);

  // Every signal at its default but those to be ignored, which the child
  // inherits ignored from this process for the moment of the spawn.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  std::vector<std::pair<int, struct sigaction>> saved;
  for (int signalNumber : options.ignoredSignals) {
    sigdelset(&defaults, signalNumber);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // `ignore` only fills the slot here; the sigaction call below overwrites it with the previous
    // action, to be put back after the spawn.
    saved.emplace_back(signalNumber, ignore);
    sigaction(signalNumber, &ignore, &saved.back().second);
  }
  sigset_t none;
  // A signal mask survives exec, so an empty one is set lest signals blocked here stay blocked in
  // the child.
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t child = 0;
  Clock::time_point start = Clock::now();
  int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  // Dispositions belong to the whole process, so they are restored at once, before a failed spawn
  // can throw.
  for (const auto& [signalNumber, previous] : saved) {
    sigaction(signalNumber, &previous, nullptr);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (closedPipe[1] >= 0) {
    close(closedPipe[1]);
  }
  // While this process held a writing end, its reads would never see the end of the output.
  close(out[1]);
  close(err[1]);
  // posix_spawn returns the error number itself, hence strerror of the result and not of errno.
  if (failed != 0) {
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
  }

  ChildRun run;
  int pipes[2] = {out[0], err[0]};
  std::string* into[2] = {&run.standardOutput, &run.standardError};
  std::optional<Clock::time_point> signalled;
  size_t laterSent = 0;
  int wait = 0;
  bool ended = false;
  // The child is reaped only by the waitpid at the bottom, so its process ID cannot pass to
  // another process while the kills above it may still run.
  while (!ended) {
    Clock::time_point now = Clock::now();
    if (options.signalAfter && !signalled && now - start >= options.signalAfter->first) {
      kill(child, options.signalAfter->second);
      signalled = now;
    }
    // Only the front entry is looked at, so the list must be in time order: with 200 ms before 100
    // ms, the second signal waits for the first.
    if (laterSent < options.laterSignals.size() && now - start >= options.laterSignals[laterSent].first) {
      kill(child, options.laterSignals[laterSent].second);
      ++laterSent;
    }
    if (!run.timedOut && now - start >= options.timeout) {
      kill(child, SIGKILL);
      run.timedOut = true;
    }
    // With both pipes closed Drain returns without waiting, and the sleep keeps the loop from
    // spinning.
    if (!Drain(pipes, into, 5)) {
      usleep(2000);
    }
    ended = waitpid(child, &wait, WNOHANG) == child;
  }
  // Taken before the last drain, so that up to a second of emptying pipes does not count towards
  // `ending`.
  Clock::time_point end = Clock::now();
  // What is left in the pipes; a grandchild could hold them open, so not
  // for ever.
  while (Clock::now() - end < std::chrono::seconds(1) && Drain(pipes, into, 10)) {
  }
  for (int descriptor : pipes) {
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
  // Only `signalAfter` moves the starting point: sent at 500 ms with the end at 620 ms, it gives
  // 120 ms. Later signals leave it alone.
  run.ending = std::chrono::duration_cast<std::chrono::milliseconds>(end - signalled.value_or(start));
  if (WIFEXITED(wait)) {
    run.exitStatus = WEXITSTATUS(wait);
  } else if (WIFSIGNALED(wait)) {
    run.signal = WTERMSIG(wait);
  }
  return run;
}

// An empty result means the variable is not set, which the tests check before they run anything.
std::string BbsadProgram() {
  const char* folder = std::getenv("BBSAD_BINARY_DIR");
  return folder ? std::string(folder) + "/bbsad" : std::string();
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    // Without a further colon find gives npos, which min cuts to the length. For "/bin:/usr/bin"
    // (13 characters) the pieces are 0 to 4 and 5 to 13; then start is 14 and the loop ends.
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace faults
