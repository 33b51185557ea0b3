// STUFFKEY.COM: puts one keystroke (the space bar) into the BIOS keyboard
// buffer, so that the next program finds a key already waiting. Exit code 1
// if the buffer was full.
#include "dos/com_main.h"
#include "program/video/pc.h"

extern "C" void ComMain() {
  uint16_t ax = 0x0500;          // keyboard service 05h: store a keystroke
  uint16_t cx = 0x3920;          // scan code 39h, ASCII 20h
  asm volatile("int $0x16" : "+a"(ax) : "c"(cx) : "memory", "cc");
  pc::Terminate(static_cast<uint8_t>(ax & 0xFF));  // AL: 0 stored, 1 full
}
