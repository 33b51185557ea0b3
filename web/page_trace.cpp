#include "web/page_trace.h"

#include <cstdlib>
#include <new>

#include "app/run/trace_writer.h"

namespace web {

PageTrace::PageTrace() : stream_(open_memstream(&text_, &size_)) {
  if (stream_ == nullptr) throw std::bad_alloc();
  std::fwrite(app::TraceHeader.data(), 1, app::TraceHeader.size(), stream_);
}

PageTrace::~PageTrace() {
  std::fclose(stream_);
  std::free(text_);
}

void PageTrace::Consume(const pc::Frame& frame) { app::WriteTraceRow(stream_, frame); }

std::string_view PageTrace::Text() {
  std::fflush(stream_);
  return {text_, size_};
}

}  // namespace web
