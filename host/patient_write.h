// Writing to a reader that may be slow or stuck (a pipe, a FIFO, a
// terminal): the wait for room is made in short steps, so that a request to
// end the run (end_request.h) ends it too, in whatever thread it waits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Writes all of `bytes` to `descriptor`; 0, or the errno of the failure:
// EINTR when the run was asked to end and the reader then took nothing for
// `graceMilliseconds` (0 for an outside reader: what it has read is what it
// keeps; more for a helper that finishes what it was given).
int WritePatiently(int descriptor, const uint8_t* bytes, size_t count, int graceMilliseconds = 0);

}  // namespace host
