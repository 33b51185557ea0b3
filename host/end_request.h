// The request to end the run that a signal handler makes: the first ending
// signal is kept. Every wait for something outside (a FIFO's reader, room in
// a pipe) looks at it, so that no signal goes unheeded while the run waits.
#pragma once

namespace host {

// Async-signal-safe; a later request leaves the first in place.
void AskToEnd(int signalNumber);
// The signal that asked the run to end, or 0.
int EndAskedBy();

}  // namespace host
