// A software PC bound behind program/video/pc.h for benchmarks.
#pragma once

#include "pc/machine.h"
#include "pc/services.h"

namespace bench {

class BoundMachine {
 public:
  BoundMachine() : bind_(machine_) {}
  pc::Machine& machine() { return machine_; }

 private:
  pc::Machine machine_;
  pc::ScopedMachine bind_;
};

}  // namespace bench
