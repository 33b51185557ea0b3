// FONTTSR.COM: stays resident and makes the video BIOS hand out the font in
// FONT.BIN (2,048 bytes) as its 8 x 8 font (service 11h, function 30h,
// font 03h), so that a program run after it draws its text with that font.
// Exit code 1 (nothing resident) if FONT.BIN cannot be read whole.
#include "dos/com_main.h"
#include "video/pc.h"

extern "C" {
void FontHook();
extern uint8_t FontCopy[2048];
extern uint16_t OldVideoService[2];
extern char __bss_end[];  // the end of the program, from dos/com.ld
}

namespace {

constexpr char FontName[] = "FONT.BIN";
constexpr uint8_t VideoVector = 0x10;

// DOS services 3Dh (open), 3Fh (read), 3Eh (close): the file's first
// `count` bytes; false unless all of them were read.
bool ReadFile(const char* name, uint8_t* bytes, uint16_t count) {
  uint16_t ax = 0x3D00;
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(name) : "memory");
  if (failed) {
    return false;
  }
  uint16_t handle = ax;
  ax = 0x3F00;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "b"(handle), "c"(count), "d"(bytes)
               : "memory");
  bool complete = !failed && ax == count;
  ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "b"(handle) : "memory");
  return complete;
}

// DOS service 35h: the vector's offset and segment.
void GetVector(uint8_t vector, uint16_t& offset, uint16_t& segment) {
  uint16_t ax = static_cast<uint16_t>(0x3500 | vector);
  uint16_t bx;
  uint16_t es;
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

// DOS service 25h: the vector to DS:handler.
void SetVector(uint8_t vector, void (*handler)()) {
  uint16_t ax = static_cast<uint16_t>(0x2500 | vector);
  asm volatile("int $0x21" : "+a"(ax) : "d"(handler) : "memory");
}

// DOS service 31h: end, keeping `paragraphs` of memory from the PSP on.
[[noreturn]] void StayResident(uint16_t paragraphs) {
  asm volatile("int $0x21" : : "a"(0x3100), "d"(paragraphs) : "memory");
  __builtin_unreachable();
}

}  // namespace

extern "C" void ComMain() {
  if (!ReadFile(FontName, FontCopy, sizeof FontCopy)) {
    pc::Terminate(1);
  }
  GetVector(VideoVector, OldVideoService[0], OldVideoService[1]);
  SetVector(VideoVector, FontHook);
  auto end = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__bss_end));
  StayResident(static_cast<uint16_t>((end + 15u) >> 4));
}
