// Plane selection and single-pixel access to the unchained planes.
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

// The word carries the register index low and the data high: plane 2 gives 0x0402, mask bit 2
// alone.
void SetWritePlane(uint8_t plane) {
  pc::OutWord(vga::SequencerIndex, static_cast<uint16_t>((0x100 << plane) | vga::MapMask));
}

// Read Map Select takes the plane's number, not a mask: plane 2 gives 0x0204.
void SetReadPlane(uint8_t plane) {
  pc::OutWord(vga::GraphicsIndex, static_cast<uint16_t>((plane << 8) | vga::ReadMapSelect));
}

void PutPlanePixel(uint8_t plane, uint16_t offset, uint8_t colour) {
  SetWritePlane(plane);
  pc::WriteByte(VideoSegment, offset, colour);
}

uint8_t GetPlanePixel(uint8_t plane, uint16_t offset) {
  SetReadPlane(plane);
  return pc::ReadByte(VideoSegment, offset);
}
