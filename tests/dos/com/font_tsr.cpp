// FONTTSR.COM: stays resident and makes the video BIOS hand out the font in
// FONT.BIN (2,048 bytes) as its 8 x 8 font (service 11h, function 30h,
// font 03h), so that a program run after it draws its text with that font.
// Exit code 1 (nothing resident) if FONT.BIN cannot be read whole.
#include "dos/com_main.h"
#include "tests/dos/com/resident.h"
#include "program/video/pc.h"

extern "C" {
void FontHook();
extern uint8_t FontCopy[2048];
extern uint16_t OldVideoService[2];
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

}  // namespace

extern "C" void ComMain() {
  if (!ReadFile(FontName, FontCopy, sizeof FontCopy)) {
    pc::Terminate(1);
  }
  dos_test::GetVector(VideoVector, OldVideoService[0], OldVideoService[1]);
  dos_test::SetVector(VideoVector, FontHook);
  dos_test::StayResident();
}
