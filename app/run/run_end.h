// The end of a run, the same for the window and headless once the show and
// its end screen are over: after a signal the outputs are finished with the
// frames so far and the exit status tells the signal; otherwise the end
// screen goes to the terminal and the outputs are committed.
#pragma once

#include "app/messages/status_line.h"
#include "app/run/session.h"

namespace app {

// Returns the exit status; throws FatalError when an output cannot be
// committed.
int EndRun(Session& session, StatusLine& status, const SessionEnd& end);

}  // namespace app
