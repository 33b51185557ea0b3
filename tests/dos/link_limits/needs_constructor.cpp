// A static object whose value is known only at run time: the start-up would
// have to run its constructor.
#include "dos/com_main.h"

#include <stdint.h>

namespace {

uint16_t ReadFlags() {
  uint16_t flags;
  asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
  return flags;
}

}  // namespace

uint16_t StartFlags = ReadFlags();

extern "C" void ComMain() {
  asm volatile("" : : "r"(StartFlags) : "memory");
}
