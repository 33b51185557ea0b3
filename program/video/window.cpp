// The display window: CRTC start address and Attribute Controller panning.
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

void SetStartAddress(uint16_t address) {
  // Both bytes go in outside a retrace, so the latch at the next retrace
  // start never catches half an address.
  WaitRetraceEnd();
  pc::OutWord(vga::CrtcIndex, static_cast<uint16_t>((address & 0xFF00) | vga::StartAddressHigh));
  pc::OutWord(vga::CrtcIndex, static_cast<uint16_t>((address << 8) | vga::StartAddressLow));
}

void SetPixelPanning(uint8_t panning) {
  WaitRetraceStart();
  // No interrupt handler may touch the flip-flop between its reset and the
  // data write.
  pc::DisableInterrupts();
  pc::InByte(vga::InputStatus1);  // flip-flop to its index state
  pc::OutByte(vga::AttributeIndexData, vga::PaletteAddressSource | vga::HorizontalPixelPanning);
  pc::OutByte(vga::AttributeIndexData, static_cast<uint8_t>(panning * 2));  // half pixels
  pc::EnableInterrupts();
}
