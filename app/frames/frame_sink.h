// Anything that receives the displayed frames: the trace, the recorder, the
// window. Called once per frame, in order, from the machine's OnFrame.
#pragma once

#include "pc/frame.h"

namespace app {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void Consume(const pc::Frame& frame) = 0;
};

}  // namespace app
