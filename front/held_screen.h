// After the program has ended the adapter goes on showing what it left.
// The refreshes of that screen are handed on like the program's own frames,
// so that the trace and every recording end on what the viewer sees.
#pragma once

#include <cstdint>

#include "front/frame_sink.h"
#include "pc/frame.h"

namespace front {

// Hands `sink` displayed frames `first` to `last` of `screen`, numbered and
// timed on from it, one refresh apart; stops early once `stopped` (if given)
// says so before a frame.
void ShowHeldScreen(const pc::Frame& screen, uint64_t first, uint64_t last, FrameSink& sink,
                    bool (*stopped)() = nullptr);

}  // namespace front
