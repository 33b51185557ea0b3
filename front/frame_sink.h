// Anything that receives the displayed frames: the trace, the recorder, the
// window. Asked of every frame, in order, how much of it it reads; then
// given each frame that some sink reads, from the machine's OnFrame.
#pragma once

#include "pc/frame.h"

namespace front {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // How much of displayed frame `number`, composed at emulated time `time`,
  // is read here; the frame handed on may hold more.
  virtual pc::FrameWanted WantsFrame(uint64_t /*number*/, pc::Dots /*time*/) {
    return pc::FrameWanted::Whole;
  }
  virtual void Consume(const pc::Frame& frame) = 0;
};

}  // namespace front
