#include "web/page_trace.h"

#include "front/trace_row.h"

namespace web {

PageTrace::PageTrace() : text_(app::TraceHeader) {}

void PageTrace::Consume(const pc::Frame& frame) {
  char row[app::TraceRowCapacity];
  text_.append(row, app::FormatTraceRow(frame, row));
}

}  // namespace web
