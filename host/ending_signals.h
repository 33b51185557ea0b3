// The signals that end a process by default (SIGKILL and SIGSTOP aside,
// which cannot be caught): none of them may leave a temporary behind.
#pragma once

#include <span>
#include <vector>

namespace host {

// SIGHUP, SIGINT, SIGQUIT, ..., SIGRTMIN..SIGRTMAX: every signal whose
// default action ends the process.
std::vector<int> EndingSignals();

// For each ending signal not in `handledElsewhere` whose disposition is
// still the default (one that was ignored at start stays ignored, one a
// sanitizer handles stays its): a handler that removes the temporaries
// (RemoveTemporariesNow) and then ends the process by that same signal.
void RemoveTemporariesOnEndingSignals(std::span<const int> handledElsewhere = {});

}  // namespace host
