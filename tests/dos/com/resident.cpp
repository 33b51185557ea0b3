/*
 * Wraps the DOS calls with which a program reads and replaces interrupt vectors and then ends
 * while staying in memory.
 */
#include "tests/dos/com/resident.h"

extern "C" char __bss_end[];  // the end of the program, from dos/com.ld

namespace dos_test {

void GetVector(uint8_t vector, uint16_t& offset, uint16_t& segment) {
  uint16_t ax = static_cast<uint16_t>(0x3500 | vector);
  uint16_t bx;
  uint16_t es;
  // DOS returns the segment in ES, which the compiler expects unchanged, so it is saved around the
  // call.
  asm volatile("pushw %%es\n\t"
               "int $0x21\n\t"
               "movw %%es, %w2\n\t"
               "popw %%es"
               : "+a"(ax), "=b"(bx), "=r"(es)
               :
               : "memory");
  offset = bx;
  segment = es;
}

void SetVector(uint8_t vector, void (*handler)()) {
  uint16_t ax = static_cast<uint16_t>(0x2500 | vector);
  asm volatile("int $0x21" : "+a"(ax) : "d"(handler) : "memory");
}

void StayResident() {
  auto end = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__bss_end));
  // Rounds up to whole 16-byte paragraphs: an end of 1234h gives 124h.
  uint16_t paragraphs = static_cast<uint16_t>((end + 15u) >> 4);
  asm volatile("int $0x21" : : "a"(0x3100), "d"(paragraphs) : "memory");
  __builtin_unreachable();
}

}  // namespace dos_test
