// The 768-byte palette burst into the DAC.
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

void UploadPalette(const uint8_t* palette) {
  pc::OutByte(vga::DacWriteIndex, 0);
  pc::OutString(vga::DacData, palette, 768);
}
