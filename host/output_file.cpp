#include "host/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/output_error.h"

namespace host {

OutputFile::OutputFile(std::filesystem::path path)
    : path_(std::move(path)), target_(ResolveFileOutput(path_)) {
  switch (target_.kind) {
    case OutputKind::Replaced:
      temporary_.emplace(target_.final);
      descriptor_ = temporary_->TakeDescriptor();
      break;
    case OutputKind::Inherited:
      descriptor_ = fcntl(target_.descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
      if (descriptor_ < 0) ThrowSystemError(errno);
      break;
    case OutputKind::InPlace:
      // No O_TRUNC and no O_CREAT: a device or a pipe is written as it is.
      while ((descriptor_ = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0) {
        if (errno != EINTR) ThrowSystemError(errno);
      }
      break;
  }
}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
  } else if (descriptor_ >= 0) {
    close(descriptor_);
  }
}

std::filesystem::path OutputFile::temporary() const {
  return temporary_ ? temporary_->path() : std::filesystem::path();
}

std::FILE* OutputFile::stream() {
  if (stream_ == nullptr) {
    stream_ = fdopen(descriptor_, "w");
    if (stream_ == nullptr) ThrowSystemError(errno);
    // Written in place, each write goes out at once: a device that refuses
    // (/dev/full) says so then, and a reader sees whole lines as they come.
    if (target_.kind != OutputKind::Replaced) std::setvbuf(stream_, nullptr, _IONBF, 0);
  }
  return stream_;
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(descriptor_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(errno);
    }
    done += size_t(written);
  }
}

void OutputFile::Close() {
  int reason = 0;
  if (stream_ != nullptr) {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) reason = errno != 0 ? errno : EIO;
    if (std::fclose(stream_) != 0 && reason == 0) reason = errno;
    stream_ = nullptr;
  } else if (close(descriptor_) != 0 && errno != EINTR) {
    reason = errno;
  }
  descriptor_ = -1;
  if (reason != 0) ThrowSystemError(reason);
}

void OutputFile::Commit() {
  if (committed_) return;
  errno = 0;
  Close();
  if (temporary_) temporary_->MoveTo(target_.final);
  committed_ = true;
}

}  // namespace host
