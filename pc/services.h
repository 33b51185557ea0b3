// The free functions of program/video/pc.h go to the one current machine: the one
// that Machine::Run is running, or one bound here for a test.
#pragma once

#include "pc/machine.h"

namespace pc {

// The machine behind program/video/pc.h; throws std::logic_error if none is bound.
Machine& CurrentMachine();

// Binds `machine` behind program/video/pc.h for the binder's lifetime; the machine
// bound before comes back afterwards.
class ScopedMachine {
 public:
  explicit ScopedMachine(Machine& machine);
  ~ScopedMachine();
  ScopedMachine(const ScopedMachine&) = delete;
  ScopedMachine& operator=(const ScopedMachine&) = delete;

 private:
  Machine* previous_;
};

}  // namespace pc
