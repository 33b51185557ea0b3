// Port I/O and the interrupt flag on the real machine.
#include "video/pc.h"

namespace pc {

uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %%dx, %%al" : "=a"(value) : "d"(port));
  return value;
}

void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %%al, %%dx" : : "a"(value), "d"(port));
}

void OutWord(uint16_t port, uint16_t value) {
  asm volatile("outw %%ax, %%dx" : : "a"(value), "d"(port));
}

void OutString(uint16_t port, const uint8_t* bytes, uint16_t count) {
  // rep outsb reads DS:SI, counts CX down and sends to DX.
  asm volatile("rep outsb"
               : "+S"(bytes), "+c"(count)
               : "d"(port)
               : "memory");
}

void DisableInterrupts() {
  asm volatile("cli" : : : "memory");
}

void EnableInterrupts() {
  asm volatile("sti" : : : "memory");
}

}  // namespace pc
