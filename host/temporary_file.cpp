#include "host/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "host/file_mode.h"
#include "host/output_error.h"
#include "host/output_target.h"
#include "host/temporaries.h"

namespace host {
namespace {

// No signal comes between making a temporary and entering it in the table.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Renames, then flushes the folder so that the new name survives a power
// loss too (a file system that cannot flush folders is let be).
void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) ThrowSystemError(errno);
  const std::filesystem::path folder = to.parent_path().empty() ? "." : to.parent_path();
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
}

// The temporary takes what the file it replaces has: its owner where this
// process may give it (root; or its group, for a member), then its mode. A
// new file gets what the umask gives.
void TakeOwnerAndMode(int descriptor, const std::filesystem::path& final) {
  struct stat replaced {};
  if (stat(final.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode)) {
    fchmod(descriptor, NewFileMode());
    return;
  }
  if (fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) {
    (void)!fchown(descriptor, uid_t(-1), replaced.st_gid);
  }
  fchmod(descriptor, replaced.st_mode & 07777);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& final) {
  std::string pattern = HiddenTemporaryPattern(final);
  SignalsHeld held;
  descriptor_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor_ < 0) ThrowSystemError(errno);
  path_ = pattern;
  try {
    slot_ = RegisterTemporary(path_, TemporaryKind::File);
  } catch (...) {
    close(descriptor_);
    unlink(path_.c_str());
    throw;
  }
  TakeOwnerAndMode(descriptor_, final);
}

TemporaryFile::~TemporaryFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!moved_) unlink(path_.c_str());
  ForgetTemporary(slot_);
}

int TemporaryFile::TakeDescriptor() {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

void TemporaryFile::MoveTo(const std::filesystem::path& final) {
  Rename(path_, final);
  moved_ = true;
  ForgetTemporary(slot_);
  slot_ = -1;
}

TemporaryDirectory::TemporaryDirectory(const std::filesystem::path& final) {
  std::string pattern = HiddenTemporaryPattern(final);
  SignalsHeld held;
  if (mkdtemp(pattern.data()) == nullptr) ThrowSystemError(errno);
  path_ = pattern;
  try {
    slot_ = RegisterTemporary(path_, TemporaryKind::Directory);
  } catch (...) {
    rmdir(path_.c_str());
    throw;
  }
  chmod(path_.c_str(), NewDirectoryMode());
}

TemporaryDirectory::~TemporaryDirectory() {
  if (!moved_) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ForgetTemporary(slot_);
}

void TemporaryDirectory::MoveTo(const std::filesystem::path& final) {
  // Its files are flushed to the disk first (one call for all of them).
  if (const int directory = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      directory >= 0) {
    const int flushed = syncfs(directory);
    const int reason = errno;
    close(directory);
    if (flushed != 0) ThrowSystemError(reason);
  }
  // rename() replaces an empty directory in one step.
  Rename(path_, final);
  moved_ = true;
  ForgetTemporary(slot_);
  slot_ = -1;
}

}  // namespace host
