// Port I/O and the interrupt flag on the real machine, inline: each service
// is its one instruction (rep outsb for a string), with the port in DX.
// Included in every file of the DOS build (dos/pc_inline.h).
#pragma once

#include <stdint.h>

namespace pc {

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %%dx, %%al" : "=a"(value) : "d"(port));
  return value;
}

inline void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %%al, %%dx" : : "a"(value), "d"(port));
}

inline void OutWord(uint16_t port, uint16_t value) {
  asm volatile("outw %%ax, %%dx" : : "a"(value), "d"(port));
}

inline void OutString(uint16_t port, const uint8_t* bytes, uint16_t count) {
  // rep outsb reads DS:SI, counts CX down and sends to DX; the bytes are the
  // program's own data, so every store to them comes first ("memory").
  asm volatile("rep outsb" : "+S"(bytes), "+c"(count) : "d"(port) : "memory");
}

inline void DisableInterrupts() {
  asm volatile("cli" : : : "memory");
}

inline void EnableInterrupts() {
  asm volatile("sti" : : : "memory");
}

}  // namespace pc
