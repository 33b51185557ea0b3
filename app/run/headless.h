// The headless front end: the show on the virtual clock, as fast as the
// machine runs, with the trace and recorder as its only outputs.
#pragma once

#include <cstdio>

#include "app/cli/options.h"

namespace app {

// Returns the exit status; throws FatalError for an output that cannot be
// written.
int RunHeadless(const Options& options, std::FILE* dosOutput);

}  // namespace app
