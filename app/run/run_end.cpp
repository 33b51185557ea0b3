#include "app/run/run_end.h"

#include "app/run/interrupt.h"
#include "app/terminal/terminal_screen.h"

namespace app {

int EndRun(Session& session, StatusLine& status, const SessionEnd& end) {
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
