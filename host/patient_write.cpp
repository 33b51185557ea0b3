#include "host/patient_write.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/end_request.h"

namespace host {
namespace {

// How long one wait for room lasts before the request to end is looked at.
constexpr int WaitStepMilliseconds = 50;

}  // namespace

int WritePatiently(int descriptor, const uint8_t* bytes, size_t count, int graceMilliseconds) {
  // A blocking descriptor is given at most PIPE_BUF bytes once poll() says
  // there is room, so that the write itself never waits.
  const int flags = fcntl(descriptor, F_GETFL);
  const size_t step = flags >= 0 && (flags & O_NONBLOCK) != 0 ? count : size_t(PIPE_BUF);
  // Once the end is asked: how long the reader has taken nothing.
  int idleMilliseconds = 0;
  while (count > 0) {
    pollfd ready{descriptor, POLLOUT, 0};
    const bool ending = EndAskedBy() != 0;
    const int wait = ending ? std::min(WaitStepMilliseconds, graceMilliseconds - idleMilliseconds)
                            : WaitStepMilliseconds;
    const int polled = poll(&ready, 1, std::max(wait, 0));
    if (polled < 0 && errno != EINTR) return errno;
    if (polled <= 0) {
      if (ending) {
        idleMilliseconds += std::max(wait, 0);
        if (idleMilliseconds >= graceMilliseconds) return EINTR;
      }
      continue;
    }
    idleMilliseconds = 0;
    // POLLERR or POLLHUP: the write says why (EPIPE).
    const ssize_t written = write(descriptor, bytes, std::min(count, step));
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return errno;
    }
    bytes += written;
    count -= size_t(written);
  }
  return 0;
}

}  // namespace host
