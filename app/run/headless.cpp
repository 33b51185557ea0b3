#include "app/run/headless.h"

#include <algorithm>

#include "app/messages/status_line.h"
#include "app/run/interrupt.h"
#include "app/run/session.h"
#include "app/terminal/terminal_screen.h"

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
  if (const int signalNumber = PendingInterrupt(); signalNumber != 0) {
    session.FinishEarly(status, "interrupted by " + SignalName(signalNumber));
    return InterruptedExitStatus(signalNumber);
  }
  // The end screen goes where the progress line was; the files' closing
  // line below it.
  status.Clear();
  if (end.programEnded) ShowEndScreenInTerminal(session.FinalScreen(), end.lineFeedsWritten);
  session.Commit();
  return 0;
}

}  // namespace app
