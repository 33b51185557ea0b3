/*
 * Writes a header and then a row per frame, remembering the first write error. Once one is set, no
 * more rows are written, and both Consume() and Commit() throw instead of letting a partial trace
 * take its place.
 */
#include "app/run/trace_writer.h"

#include <cerrno>

#include "app/messages/fatal_error.h"

namespace app {

TraceWriter::TraceWriter(const std::filesystem::path& path) : file_(path, "trace") {
  // A failure here (a closed pipe) is told with the first frame.
  std::fwrite(front::TraceHeader.data(), 1, front::TraceHeader.size(), file_.stream());
  if (std::ferror(file_.stream())) writeError_ = errno;
}

void TraceWriter::Consume(const pc::Frame& frame) {
  if (writeError_ == 0) {
    front::WriteTraceRow(file_.stream(), frame);
    // Buffered output can fail later than the row that filled the buffer.
    if (std::ferror(file_.stream())) writeError_ = errno;
  }
  if (writeError_ != 0) {
    throw FatalError(WithSystemReason("cannot write trace " + file_.target().string(), writeError_));
  }
}

void TraceWriter::Commit() {
  if (writeError_ != 0) throw FatalError(Problem());
  file_.Commit();
}

std::string TraceWriter::Problem() const {
  if (writeError_ == 0) return "";
  return WithSystemReason("cannot write trace " + file_.target().string(), writeError_);
}

}  // namespace app
