/*
 * Derives the retrace flag from the time's position within its refresh, keeping no state.
 */
#include "pc/vga/status.h"

namespace pc {

bool InVerticalRetrace(Dots now) {
  Dots inFrame = now % DotsPerFrame;
  return inFrame >= RetraceStartInFrame && inFrame < RetraceEndInFrame;
}

uint8_t InputStatus1At(Dots now) {
  return InVerticalRetrace(now) ? VerticalRetraceBit : 0;
}

// Strictly after `now`: at RetraceStartInFrame exactly it gives the end edge, and from the end on,
// the next refresh's start.
Dots NextRetraceEdge(Dots now) {
  Dots frameStart = now - now % DotsPerFrame;
  Dots inFrame = now - frameStart;
  if (inFrame < RetraceStartInFrame) {
    return frameStart + RetraceStartInFrame;
  }
  if (inFrame < RetraceEndInFrame) {
    return frameStart + RetraceEndInFrame;
  }
  return frameStart + DotsPerFrame + RetraceStartInFrame;
}

}  // namespace pc
