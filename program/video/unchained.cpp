// Mode 13h turned into the unchained planar mode, and the 640-pixel pitch.
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

uint16_t VideoSegment = 0;

namespace {

// Read a register through its index and data ports, change bits, write back.
void ChangeRegister(uint16_t indexPort, uint8_t index, uint8_t keep, uint8_t set) {
  pc::OutByte(indexPort, index);
  uint8_t value = pc::InByte(static_cast<uint16_t>(indexPort + 1));
  value = static_cast<uint8_t>((value & keep) | set);
  pc::OutByte(static_cast<uint16_t>(indexPort + 1), value);
}

}  // namespace

void EnterUnchainedMode() {
  pc::SetVideoMode(vga::Mode13h);
  ChangeRegister(vga::GraphicsIndex, vga::GraphicsMode, 0xEF, 0);   // host odd/even off
  ChangeRegister(vga::GraphicsIndex, vga::Miscellaneous, 0xFD, 0);  // chain odd/even off
  ChangeRegister(vga::SequencerIndex, vga::MemoryMode, 0xF7, vga::OddEvenDisable);  // chain 4 off
  VideoSegment = vga::GraphicsSegment;
  // All four planes are still enabled in the Map Mask: 32,768 word writes
  // clear every byte of all four planes.
  uint16_t offset = 0;
  do {
    pc::WriteWord(VideoSegment, offset, 0);
    offset = static_cast<uint16_t>(offset + 2);
  } while (offset != 0);
  ChangeRegister(vga::CrtcIndex, vga::UnderlineLocation, 0xBF, 0);  // double word off
  ChangeRegister(vga::CrtcIndex, vga::ModeControl, 0xFF, vga::ByteMode);
}

void SetLinePitch() {
  // Offset 50h: 160 bytes a row in each plane, 640 pixels.
  pc::OutWord(vga::CrtcIndex, 0x5000 | vga::Offset);
}
