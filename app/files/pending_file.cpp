#include "app/files/pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "app/files/file_mode.h"
#include "app/messages/fatal_error.h"

namespace app {

PendingFile::PendingFile(std::filesystem::path target, const char* role)
    : target_(std::move(target)), role_(role) {
  std::error_code error;
  if (std::filesystem::is_directory(target_, error)) {
    throw FatalError(std::string("cannot write ") + role_ + " " + target_.string() +
                     ": it is a directory");
  }
  // A device or a pipe (/dev/null, /dev/stdout) is written as it is: a rename
  // would replace it with a plain file.
  struct stat status {};
  if (stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    stream_ = std::fopen(target_.c_str(), "w");
    if (stream_ == nullptr) {
      throw FatalError(
          WithSystemReason(std::string("cannot write ") + role_ + " " + target_.string(), errno));
    }
    // Unbuffered, so that a device that refuses (/dev/full) says so at once.
    std::setvbuf(stream_, nullptr, _IONBF, 0);
    direct_ = true;
    return;
  }
  std::string pattern = target_.string() + ".tmp-XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) {
    throw FatalError(
        WithSystemReason(std::string("cannot write ") + role_ + " " + target_.string(), errno));
  }
  temporary_ = pattern;
  fchmod(descriptor, NewFileMode());
  stream_ = fdopen(descriptor, "w");
  if (stream_ == nullptr) {
    const int reason = errno;
    close(descriptor);
    std::filesystem::remove(temporary_, error);
    throw FatalError(
        WithSystemReason(std::string("cannot write ") + role_ + " " + target_.string(), reason));
  }
}

PendingFile::~PendingFile() {
  if (committed_) return;
  if (stream_ != nullptr) std::fclose(stream_);
  if (direct_) return;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

void PendingFile::Commit() {
  const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
  const int writeReason = errno;
  const bool closed = std::fclose(stream_) == 0;
  const int closeReason = errno;
  stream_ = nullptr;
  if (!written || !closed) {
    throw FatalError(WithSystemReason(std::string("cannot write ") + role_ + " " +
                                          target_.string(),
                                      written ? closeReason : writeReason));
  }
  if (direct_) {
    committed_ = true;
    return;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw FatalError(WithSystemReason(std::string("cannot write ") + role_ + " " +
                                          target_.string(),
                                      errno));
  }
  committed_ = true;
}

}  // namespace app
