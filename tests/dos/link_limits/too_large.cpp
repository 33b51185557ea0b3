// Code, data and bss that together leave less than the stack reserve.
#include "dos/com_main.h"

#include <stdint.h>

uint8_t Workspace[63 * 1024];

extern "C" void ComMain() {
  asm volatile("" : : "r"(Workspace) : "memory");  // keeps Workspace in the link
}
