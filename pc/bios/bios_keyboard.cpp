// Keyboard BIOS services 01h (peek) and 00h (take, waiting if need be).
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace pc {

bool Machine::KeyWaiting() {
  return keyboard_->Waiting();
}

uint16_t Machine::ReadKey() {
  while (!keyboard_->Waiting()) {
    // Only an observer can bring a key; without one the wait never ends.
    if (!observer_) {
      throw Stop{};
    }
    IdleUntil(NextRetraceStart());
  }
  return keyboard_->Take();
}

}  // namespace pc
