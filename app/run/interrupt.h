// The signals that end a run. SIGINT, SIGTERM, SIGHUP and SIGPIPE (a closed
// standard output or output pipe) are handled alike: the handler records the
// first, the front end stops the show at the machine's next callback and
// finishes every output with the frames so far. Any of them again (but
// SIGPIPE, which a write to a closed pipe raises while finishing) discards
// what is not finished and exits at once. Every other signal that ends a
// process removes the temporaries first and then ends it as it would have.
// A signal ignored when bbsad started (nohup, a background job) stays ignored.
#pragma once

#include <string>

namespace app {

void InstallSignalHandlers();
// The first signal that asked the run to end, or 0.
int PendingInterrupt();
// The exit status for an interrupted run: 128 + the signal number.
int InterruptedExitStatus(int signalNumber);
// "SIGINT", "SIGTERM", "SIGHUP", "SIGPIPE", or "signal N".
std::string SignalName(int signalNumber);

}  // namespace app
