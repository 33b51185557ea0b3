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

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) ThrowSystemError(errno);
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
  fchmod(descriptor_, NewFileMode());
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
  // rename() replaces an empty directory in one step.
  Rename(path_, final);
  moved_ = true;
  ForgetTemporary(slot_);
  slot_ = -1;
}

}  // namespace host
