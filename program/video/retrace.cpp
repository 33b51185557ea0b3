// Waits on Input Status #1 (3DAh) bit 3, the vertical retrace.
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

void WaitRetraceEnd() {
  while (pc::InByte(vga::InputStatus1) & vga::VerticalRetrace) {
  }
}

void WaitRetraceStart() {
  while (!(pc::InByte(vga::InputStatus1) & vga::VerticalRetrace)) {
  }
}
