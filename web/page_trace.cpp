/*
 * Gathers text: the header once, then each consumed frame's formatted characters, in call order.
 */
#include "web/page_trace.h"

#include "front/trace_row.h"

namespace web {

PageTrace::PageTrace() : text_(front::TraceHeader) {}

void PageTrace::Consume(const pc::Frame& frame) {
  char row[front::TraceRowCapacity];
  text_.append(row, front::FormatTraceRow(frame, row));
}

}  // namespace web
