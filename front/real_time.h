// What a real-time front end adds to a run: it lets wall-clock time catch up
// with emulated time (feeding in what the user does meanwhile) and may ask
// for the run to end (the window was closed).
#pragma once

#include "pc/timing.h"

namespace front {

class RealTime {
 public:
  virtual ~RealTime() = default;
  // Returns once the wall clock has reached emulated time `time`, or early
  // when CloseRequested() has become true.
  virtual void WaitUntil(pc::Dots time) = 0;
  virtual bool CloseRequested() const = 0;
};

}  // namespace front
