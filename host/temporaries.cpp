/*
 * Keeps a fixed table of temporary paths and helper pids that can be cleared from a signal
 * handler. Registering claims a free slot, copies the path into it and only then publishes its
 * kind; forgetting sets the slot free again. The removal walks the same table, helpers first, so
 * that a killed child cannot go on writing while its files are unlinked.
 */
#include "host/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "host/output_error.h"

namespace host {
namespace {

constexpr int TemporarySlots = 16;
constexpr int HelperSlots = 4;
// A directory whose files are being written meanwhile is emptied again
// until it can go.
constexpr int DirectoryRemovalAttempts = 16;

// Claimed marks a slot whose path is still being copied: no other registration takes it, and the
// removal passes it over.
enum SlotState : int { Free, Claimed, FileHeld, DirectoryHeld };

struct Slot {
  std::atomic<int> state{Free};
  char path[PATH_MAX] = {};
};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "a signal handler reads the table");

// The table a signal handler reads: the process's one list of temporaries.
Slot slots[TemporarySlots];
std::atomic<pid_t> helpers[HelperSlots];

// Removes the files in directory `path`, then the directory (one level: a
// recording's directory holds only its pictures).
void RemoveDirectoryNow(const char* path) {
  for (int attempt = 0; attempt < DirectoryRemovalAttempts; ++attempt) {
    const int directory = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) return;
    alignas(dirent64) char entries[4096];
    for (;;) {
      const ssize_t got = getdents64(directory, entries, sizeof entries);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        const char* name = entry->d_name;
        // Without AT_REMOVEDIR a subdirectory stays, so rmdir() keeps failing with ENOTEMPTY until
        // the attempts run out.
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(directory, name, 0);
        at += entry->d_reclen;
      }
    }
    close(directory);
    if (rmdir(path) == 0 || errno != ENOTEMPTY) return;
  }
}

}  // namespace

int RegisterTemporary(const std::filesystem::path& path, TemporaryKind kind) {
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).string();
  if (error) ThrowSystemError(error.value());
  // The closing zero needs a byte too: with a PATH_MAX of 4096, 4095 characters still fit.
  if (absolute.size() >= PATH_MAX) ThrowSystemError(ENAMETOOLONG);
  for (int slot = 0; slot < TemporarySlots; ++slot) {
    int expected = Free;
    if (!slots[slot].state.compare_exchange_strong(expected, Claimed)) continue;
    std::memcpy(slots[slot].path, absolute.c_str(), absolute.size() + 1);
    // Stored last, so that a handler that sees a held state finds the whole path.
    slots[slot].state.store(kind == TemporaryKind::File ? FileHeld : DirectoryHeld);
    return slot;
  }
  throw OutputError("too many outputs at once");
}

void ForgetTemporary(int slot) {
  // A slot of -1, none held, is let pass.
  if (slot >= 0 && slot < TemporarySlots) slots[slot].state.store(Free);
}

void RegisterHelper(pid_t pid) {
  for (std::atomic<pid_t>& helper : helpers) {
    pid_t expected = 0;
    if (helper.compare_exchange_strong(expected, pid)) return;
  }
}

void ForgetHelper(pid_t pid) {
  for (std::atomic<pid_t>& helper : helpers) {
    pid_t expected = pid;
    helper.compare_exchange_strong(expected, 0);
  }
}

void RemoveTemporariesNow() {
  const int savedErrno = errno;
  for (std::atomic<pid_t>& helper : helpers) {
    // Taking the pid out first keeps a second run from signalling a number that was reaped and
    // perhaps given to another process.
    const pid_t pid = helper.exchange(0);
    if (pid <= 0) continue;
    kill(pid, SIGKILL);
    // Only an interrupted wait is repeated; another failure, such as ECHILD, ends it.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (Slot& slot : slots) {
    const int state = slot.state.load();
    if (state == FileHeld) unlink(slot.path);
    if (state == DirectoryHeld) RemoveDirectoryNow(slot.path);
  }
  errno = savedErrno;
}

}  // namespace host
