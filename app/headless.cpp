/*
 * Runs one session without a window and turns its end into the exit status.
 */
#include "app/headless.h"

#include "app/session.h"
#include "app/terminal_screen.h"

namespace app {

int RunHeadless(const Options& options, std::FILE* dosOutput) {
  Session session(options, dosOutput);
  const SessionEnd end = session.Run(nullptr, nullptr);
  // A run ended by a signal draws no end screen.
  if (end.programEnded && end.signalNumber == 0) {
    ShowEndScreenInTerminal(session.FinalScreen(), end.lineFeedsWritten);
  }
  return ExitStatusOf(end);
}

}  // namespace app
