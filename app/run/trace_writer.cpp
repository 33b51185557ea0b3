#include "app/run/trace_writer.h"

#include <cerrno>

#include "app/messages/fatal_error.h"

namespace app {

TraceWriter::TraceWriter(const std::filesystem::path& path) : file_(path, "trace") {
  std::fwrite(TraceHeader.data(), 1, TraceHeader.size(), file_.stream());
}

void TraceWriter::Consume(const pc::Frame& frame) {
  WriteTraceRow(file_.stream(), frame);
  if (std::ferror(file_.stream())) {
    throw FatalError(WithSystemReason("cannot write trace " + file_.target().string(), errno));
  }
}

}  // namespace app
