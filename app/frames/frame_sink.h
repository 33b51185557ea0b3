// Anything that receives the displayed frames: the trace, the recorder, the
// window. Asked of every frame, in order, whether it reads it; then given
// each frame that some sink reads, from the machine's OnFrame.
#pragma once

#include "pc/frame.h"

namespace app {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Whether displayed frame `number`, composed at emulated time `time`, is
  // read here; a sink that says no may still be given it.
  virtual bool WantsFrame(uint64_t /*number*/, pc::Dots /*time*/) { return true; }
  virtual void Consume(const pc::Frame& frame) = 0;
};

}  // namespace app
