// Input Status #1 (3DAh), computed from the clock: bit 3 is up while the
// vertical sync pulse runs, lines 412 and 413 of every 449-line refresh.
// Nothing about it changes on a read.
#pragma once

#include <cstdint>

#include "pc/timing.h"

namespace pc {

inline constexpr uint8_t VerticalRetraceBit = 0x08;

bool InVerticalRetrace(Dots now);
uint8_t InputStatus1At(Dots now);
// The first time after `now` at which the retrace flag changes.
Dots NextRetraceEdge(Dots now);

}  // namespace pc
