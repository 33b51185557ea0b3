// SIGINT and SIGTERM end the run at the next callback from the machine: the
// handler only records the signal, the front end checks it and unwinds, so
// that temporaries are removed on the way out.
#pragma once

namespace app {

void InstallInterruptHandlers();
// The signal that asked the run to end, or 0.
int PendingInterrupt();
// The exit status for an interrupted run: 128 + the signal number.
int InterruptedExitStatus(int signalNumber);

}  // namespace app
