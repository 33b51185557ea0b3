// Far memory: the A000h and B800h windows and the font, through a segment
// register. FS serves single accesses (the compiled code never uses it); the
// string stores need ES, which the compiled code takes to equal DS, so they
// put it back.
#include "video/pc.h"

namespace pc {

uint8_t ReadByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\t"
               "movb %%fs:(%%bx), %0"
               : "=q"(value)
               : "r"(segment), "b"(offset)
               : "memory");
  return value;
}

void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\t"
               "movb %2, %%fs:(%%bx)"
               :
               : "r"(segment), "b"(offset), "q"(value)
               : "memory");
}

void WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\t"
               "movw %w2, %%fs:(%%bx)"
               :
               : "r"(segment), "b"(offset), "r"(value)
               : "memory");
}

void FillBytes(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  asm volatile("pushw %%es\n\t"
               "movw %w2, %%es\n\t"
               "rep stosb\n\t"
               "popw %%es"
               : "+D"(offset), "+c"(count)
               : "r"(segment), "a"(value)
               : "memory");
}

void CopyBytes(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t count) {
  asm volatile("pushw %%es\n\t"
               "movw %w3, %%es\n\t"
               "rep movsb\n\t"
               "popw %%es"
               : "+D"(offset), "+S"(source), "+c"(count)
               : "r"(segment)
               : "memory");
}

}  // namespace pc
