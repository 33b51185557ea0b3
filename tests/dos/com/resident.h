// What our resident .COM tools (FONTTSR.COM, KEYTSR.COM) ask of DOS: the
// interrupt vectors and staying resident.
#pragma once

#include <stdint.h>

namespace dos_test {

// DOS service 35h: the vector's offset and segment.
void GetVector(uint8_t vector, uint16_t& offset, uint16_t& segment);
// DOS service 25h: the vector to DS:handler.
void SetVector(uint8_t vector, void (*handler)());
// DOS service 31h: end, keeping the program's memory (from the PSP to the
// end of its bss) resident.
[[noreturn]] void StayResident();

}  // namespace dos_test
