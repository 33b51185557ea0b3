#include "host/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/end_request.h"
#include "host/output_error.h"
#include "host/patient_write.h"

namespace host {
namespace {

// How long one wait for a FIFO's reader lasts before the request to end is
// looked at.
constexpr int ReaderWaitMilliseconds = 50;

// Opens a device, FIFO or terminal as it is (no O_TRUNC, no O_CREAT). A
// FIFO is opened without waiting and tried again until a reader comes or
// the run is asked to end; then it is made blocking again for its writer.
int OpenInPlace(const std::filesystem::path& path) {
  struct stat status {};
  const bool fifo = stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0);
  for (;;) {
    const int descriptor = open(path.c_str(), flags);
    if (descriptor >= 0) {
      if (fifo) fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
      return descriptor;
    }
    if (errno != EINTR && !(fifo && errno == ENXIO)) ThrowSystemError(errno);
    if (EndAskedBy() != 0) throw OutputError("interrupted while it waited for a reader");
    if (errno == ENXIO) poll(nullptr, 0, ReaderWaitMilliseconds);
  }
}

// The stream of an output written in place: its writes wait for room in
// steps that a request to end can break (patient_write.h).
ssize_t WriteCookie(void* cookie, const char* bytes, size_t count) {
  const int descriptor = *static_cast<int*>(cookie);
  const int failure = WritePatiently(descriptor, reinterpret_cast<const uint8_t*>(bytes), count);
  if (failure == 0) return ssize_t(count);
  // A cookie's write tells a failure by 0 and errno.
  errno = failure;
  return 0;
}

int CloseCookie(void*) { return 0; }  // the descriptor is closed by its owner

}  // namespace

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
      descriptor_ = OpenInPlace(path_);
      break;
  }
}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (descriptor_ >= 0 && !streamOwnsDescriptor_) close(descriptor_);
}

std::filesystem::path OutputFile::temporary() const {
  return temporary_ ? temporary_->path() : std::filesystem::path();
}

std::FILE* OutputFile::stream() {
  if (stream_ != nullptr) return stream_;
  if (target_.kind == OutputKind::Replaced) {
    stream_ = fdopen(descriptor_, "w");
    if (stream_ == nullptr) ThrowSystemError(errno);
    streamOwnsDescriptor_ = true;
    return stream_;
  }
  // Written in place, each write goes out at once: a device that refuses
  // (/dev/full) says so then, and a reader sees whole lines as they come.
  // A reader that takes nothing holds it only until the run is asked to end.
  stream_ = fopencookie(&descriptor_, "w", {nullptr, WriteCookie, nullptr, CloseCookie});
  if (stream_ == nullptr) ThrowSystemError(errno);
  std::setvbuf(stream_, nullptr, _IONBF, 0);
  return stream_;
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
  if (const int failure = WritePatiently(descriptor_, bytes.data(), bytes.size()); failure != 0) {
    ThrowSystemError(failure);
  }
}

void OutputFile::Close() {
  int reason = 0;
  if (stream_ != nullptr) {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) reason = errno != 0 ? errno : EIO;
    if (!streamOwnsDescriptor_) {
      std::fclose(stream_);
    } else {
      // Flushed to the disk before it counts as written.
      if (reason == 0 && fsync(descriptor_) != 0) reason = errno;
      if (std::fclose(stream_) != 0 && reason == 0) reason = errno;
      descriptor_ = -1;
    }
    stream_ = nullptr;
  }
  if (descriptor_ >= 0) {
    if (reason == 0 && target_.kind == OutputKind::Replaced && fsync(descriptor_) != 0) reason = errno;
    if (close(descriptor_) != 0 && errno != EINTR && reason == 0) reason = errno;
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
