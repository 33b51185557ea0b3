// One run of the program on the page's software PC: the keys of key-at, the
// frames to the sinks, the stop at frames=N, the pace of a real-time front
// end (none: the virtual clock).
#pragma once

#include <span>

#include "app/frames/frame_sink.h"
#include "app/run/real_time.h"
#include "pc/machine.h"
#include "web/page_options.h"

namespace web {

// Returns true when the program ended by itself (its end screen is up),
// false when frames=N stopped it.
bool RunProgram(pc::Machine& machine, const PageOptions& options,
                std::span<app::FrameSink* const> sinks, app::RealTime* realTime);

}  // namespace web
