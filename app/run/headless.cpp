#include "app/run/headless.h"

#include <algorithm>

#include "app/messages/status_line.h"
#include "app/run/interrupt.h"
#include "app/run/run_end.h"
#include "app/run/session.h"

namespace app {

int RunHeadless(const Options& options, std::FILE* dosOutput) {
  StatusLine status = StatusLine::ForStandardError();
  Session session(options, dosOutput, status);
  const SessionEnd end = session.Run(nullptr, nullptr);
  if (end.programEnded && PendingInterrupt() == 0) {
    // The end screen is seen at the next refresh, and on until --frames.
    const uint64_t first = end.lastFrame + 1;
    session.RecordEndScreen(first, std::max(first, options.frameLimit.value_or(0)));
  }
  return EndRun(session, status, end);
}

}  // namespace app
