// Far memory on the real machine, inline. The compiled code never uses FS
// and GS: FS holds the segment of a run of far writes (SetFarSegment), GS
// serves the single accesses, so that these leave a run's FS alone. The
// string services need ES, which the compiled code takes to equal DS, so
// they put it back. Far memory is never the program's own data: the single
// accesses tell the compiler that they touch none of it. Offsets go into
// 32-bit registers zero-extended (a 16-bit offset never passes FFFFh).
// Included in every file of the DOS build (dos/pc_inline.h).
#pragma once

#include <stdint.h>

#include "dos/reference_time.h"

namespace pc {

inline uint8_t ReadByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%gs\n\t"
               "movb %%gs:(%2), %0"
               : "=q"(value)
               : "rm"(segment), "r"(static_cast<uint32_t>(offset)));
  return value;
}

inline void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%gs\n\t"
               "movb %2, %%gs:(%1)"
               :
               : "rm"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value));
}

inline void WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("movw %w0, %%gs\n\t"
               "movw %w2, %%gs:(%1)"
               :
               : "rm"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value));
}

inline void SetFarSegment(uint16_t segment) {
  asm volatile("movw %w0, %%fs" : : "rm"(segment));
}

inline void WriteFarByte(uint16_t offset, uint8_t value) {
  asm volatile("movb %1, %%fs:(%0)" : : "r"(static_cast<uint32_t>(offset)), "q"(value));
}

inline void WriteFarPair(uint16_t offset, uint8_t first, uint8_t second) {
  // The pair is put together in a register whose high byte can be named
  // (AX, BX, CX or DX), the second byte loaded straight into that half.
  // The offset goes in BX and the store uses 16-bit addressing, which wraps
  // within the segment by itself: no zero-extension for each row.
  uint16_t pair = first;
  asm volatile("movb %2, %h0\n\t"
               "movw %w0, %%fs:(%%bx)"
               : "+Q"(pair)
               : "b"(offset), "qm"(second));
}

// A constant displacement goes into the store itself ([BX+disp16], which
// wraps within the segment as the sum would): a blit keeps one base in BX
// for a whole glyph and computes no row address. It is written signed, the
// form the assembler takes for a 16-bit displacement.
inline void WriteFarPairAt(uint16_t base, uint16_t displacement, uint8_t first, uint8_t second) {
  if (!__builtin_constant_p(displacement)) {
    WriteFarPair(static_cast<uint16_t>(base + displacement), first, second);
    return;
  }
  uint16_t pair = first;
  asm volatile("movb %2, %h0\n\t"
               "movw %w0, %%fs:%c3(%%bx)"
               : "+Q"(pair)
               : "b"(base), "qm"(second), "n"(static_cast<int16_t>(displacement)));
}

// Stores `quads` times four bytes of `pattern` (rep stosd), then `rest`
// bytes (rep stosb), from segment:offset on.
inline void StoreFill(uint16_t segment, uint16_t offset, uint32_t pattern, uint16_t quads,
                      uint16_t rest) {
  asm volatile("pushw %%es\n\t"
               "movw %w3, %%es\n\t"
               "rep stosl\n\t"
               "movw %w4, %%cx\n\t"
               "rep stosb\n\t"
               "popw %%es"
               : "+D"(offset), "+c"(quads)
               : "a"(pattern), "r"(segment), "r"(rest));
}

// A fill this long or longer (the switch-off's 64,000-byte screen fill)
// stores four bytes at a time, a row at a time, and takes at least the
// reference PC's time for it (dos/reference_time.h): on the software PC it
// spans two refreshes, each showing the screen part filled. A shorter one
// stores byte by byte: a band step of the switch-off (2 x 1,280 bytes) must
// outlast the vertical retrace pulse, or the next step would follow within
// the same retrace on a fast machine.
inline constexpr uint16_t WideFillBytes = 8192;

inline void FillBytes(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  if (count >= WideFillBytes) {
    FillAtReferenceSpeed(segment, offset, value, count);
    return;
  }
  StoreFill(segment, offset, value, 0, count);
}

inline void CopyBytes(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t count) {
  // The source is the program's own data: every store to it comes first.
  asm volatile("pushw %%es\n\t"
               "movw %w3, %%es\n\t"
               "rep movsb\n\t"
               "popw %%es"
               : "+D"(offset), "+S"(source), "+c"(count)
               : "r"(segment)
               : "memory");
}

}  // namespace pc
