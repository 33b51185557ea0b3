// Reading an input whole: through the descriptor, without streams or the
// file-system library, so that the workshop page compiles the same reader
// as the tools. A folder, or any failing call, is one "cannot read" line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/common/file_io.h"

namespace tools {

Result<Bytes> ReadWholeFile(const std::string& path) {
  auto cannot = [](int error) { return Problem{"", std::string("cannot read: ") + std::strerror(error)}; };
  int file = open(path.c_str(), O_RDONLY);
  if (file < 0) {
    return cannot(errno);
  }
  struct stat status {};
  if (fstat(file, &status) != 0 || S_ISDIR(status.st_mode)) {
    int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    close(file);
    return cannot(error);
  }
  Bytes bytes;
  unsigned char chunk[4096];
  for (;;) {
    ssize_t got = read(file, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      close(file);
      return cannot(error);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  close(file);
  return bytes;
}

}  // namespace tools
