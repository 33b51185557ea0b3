// The 768-byte palette burst into the DAC.
#include "video/pc.h"
#include "video/vga.h"
#include "video/vga_registers.h"

void UploadPalette(const uint8_t* palette) {
  pc::OutByte(vga::DacWriteIndex, 0);
  pc::OutString(vga::DacData, palette, 768);
}
