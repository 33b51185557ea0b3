#include "tools/common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace tools {
namespace {

constexpr size_t ReadChunk = 64 * 1024;

Problem CannotRead(int error) { return Problem{"", std::string("cannot read: ") + std::strerror(error)}; }

// "is 100000 bytes, more than the 65536 an embedded file may have; ...", or
// of a pipe "goes on past the 65536 bytes an embedded file may have; ...".
Problem TooLarge(std::optional<uintmax_t> size, const InputLimit& limit) {
  const std::string most = std::to_string(limit.bytes);
  const std::string excess = size ? "is " + std::to_string(*size) + " bytes, more than the " + most + " "
                                  : "goes on past the " + most + " bytes ";
  return Problem{"", excess + limit.what + " may have; " + limit.why};
}

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

Result<Bytes> ReadInputFile(const std::string& path, const InputLimit& limit) {
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return CannotRead(errno);
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return CannotRead(errno);
  if (S_ISDIR(status.st_mode)) return CannotRead(EISDIR);
  const bool sized = S_ISREG(status.st_mode);
  if (sized && static_cast<uintmax_t>(status.st_size) > limit.bytes) {
    return TooLarge(static_cast<uintmax_t>(status.st_size), limit);
  }

  // One byte past the limit tells a pipe that goes on from one that ends.
  Bytes bytes;
  bytes.reserve(sized ? static_cast<size_t>(status.st_size) + 1 : std::min(limit.bytes + 1, ReadChunk));
  for (;;) {
    if (bytes.size() > limit.bytes) {
      return TooLarge(std::nullopt, limit);
    }
    const size_t room = std::min(ReadChunk, limit.bytes + 1 - bytes.size());
    const size_t before = bytes.size();
    bytes.resize(before + room);
    const ssize_t got = read(file.get(), bytes.data() + before, room);
    if (got < 0) {
      const int error = errno;
      bytes.resize(before);
      if (error == EINTR) continue;
      return CannotRead(error);
    }
    bytes.resize(before + static_cast<size_t>(got));
    if (got == 0) return bytes;
  }
}

}  // namespace tools
