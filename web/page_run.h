// One run of the program on the page's software PC: the keys of key-at, the
// frames to the sinks, the stop at frames=N, the pace of a real-time front
// end (none: the virtual clock).
#pragma once

#include <cstdint>
#include <span>

#include "front/frame_sink.h"
#include "front/real_time.h"
#include "pc/machine.h"
#include "web/page_options.h"

namespace web {

struct ProgramEnd {
  bool ended = false;      // by itself: its end screen is up (else frames=N stopped it)
  uint64_t lastFrame = 0;  // the last displayed frame handed on
};

ProgramEnd RunProgram(pc::Machine& machine, const PageOptions& options,
                std::span<front::FrameSink* const> sinks, front::RealTime* realTime);

}  // namespace web
