// SCREEN.COM: writes the text screen as the last program left it to the file
// SCREEN.DMP: the 4,000 bytes of text memory at B800:0000, then the cursor's
// row and column (video service 03h, page 0). Exit code 1 if the file cannot
// be written.
#include "dos/com_main.h"
#include "program/video/pc.h"

namespace {

constexpr uint16_t TextSegment = 0xB800;
constexpr uint16_t TextBytes = 4000;
constexpr char DumpName[] = "SCREEN.DMP";

uint8_t Dump[TextBytes + 2];

// Video service 03h: DH = row, DL = column of the cursor on page BH.
void ReadCursor(uint8_t& row, uint8_t& column) {
  uint16_t ax = 0x0300;
  uint16_t bx = 0x0000;
  uint16_t dx;
  asm volatile("pushl %%ebp\n\t"
               "int $0x10\n\t"
               "popl %%ebp"
               : "+a"(ax), "+b"(bx), "=d"(dx)
               :
               : "ecx", "esi", "edi", "memory", "cc");
  row = static_cast<uint8_t>(dx >> 8);
  column = static_cast<uint8_t>(dx & 0xFF);
}

// DOS service 3Ch (create), 40h (write), 3Eh (close); false on any error.
bool WriteFile(const char* name, const uint8_t* bytes, uint16_t count) {
  uint16_t ax = 0x3C00;
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "c"(0), "d"(name) : "memory");
  if (failed) {
    return false;
  }
  uint16_t handle = ax;
  ax = 0x4000;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "b"(handle), "c"(count), "d"(bytes)
               : "memory");
  bool complete = !failed && ax == count;
  ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "b"(handle) : "memory");
  return complete && !failed;
}

}  // namespace

extern "C" void ComMain() {
  for (uint16_t i = 0; i < TextBytes; ++i) {
    Dump[i] = pc::ReadByte(TextSegment, i);
  }
  ReadCursor(Dump[TextBytes], Dump[TextBytes + 1]);
  pc::Terminate(WriteFile(DumpName, Dump, sizeof Dump) ? 0 : 1);
}
