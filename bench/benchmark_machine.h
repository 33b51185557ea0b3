// A software PC bound behind video/pc.h for benchmarks, and the program's
// state put back as it is when the program is loaded.
#pragma once

#include "pc/machine.h"
#include "pc/services.h"

namespace bench {

// RandomSeed, FadeState, FadeStep, PageCounter, SweepPosition as loaded.
void ResetProgramState();

class BoundMachine {
 public:
  BoundMachine() : bind_(machine_) {}
  pc::Machine& machine() { return machine_; }

 private:
  pc::Machine machine_;
  pc::ScopedMachine bind_;
};

}  // namespace bench
