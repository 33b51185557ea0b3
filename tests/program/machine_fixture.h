// A fresh software PC bound behind program/video/pc.h for the program's functions,
// with plane and DAC access through the adapter's own ports.
#pragma once

#include <array>
#include <cstdint>

#include "pc/machine.h"
#include "pc/services.h"
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

namespace test {

class BoundMachine {
 public:
  BoundMachine() : bind_(machine_) {}
  pc::Machine& machine() { return machine_; }

  uint8_t Pixel(uint8_t plane, uint16_t offset) {
    machine_.OutWord(vga::GraphicsIndex, static_cast<uint16_t>(plane << 8 | vga::ReadMapSelect));
    return machine_.ReadByte(vga::GraphicsSegment, offset);
  }
  void PutPixel(uint8_t plane, uint16_t offset, uint8_t colour) {
    machine_.OutWord(vga::SequencerIndex, static_cast<uint16_t>((0x100 << plane) | vga::MapMask));
    machine_.WriteByte(vga::GraphicsSegment, offset, colour);
  }
  // Virtual pixel (x, y) of the 640-pixel rows.
  uint8_t VirtualPixel(int x, int y) {
    return Pixel(static_cast<uint8_t>(x % 4), static_cast<uint16_t>(160 * y + x / 4));
  }
  std::array<uint8_t, 768> Dac() {
    std::array<uint8_t, 768> dac{};
    machine_.OutByte(0x3C7, 0);  // DAC read index
    for (uint8_t& component : dac) {
      component = machine_.InByte(vga::DacData);
    }
    return dac;
  }
  void LoadDac(const std::array<uint8_t, 768>& dac) {
    machine_.OutByte(vga::DacWriteIndex, 0);
    machine_.OutString(vga::DacData, dac.data(), 768);
  }

 private:
  pc::Machine machine_;
  pc::ScopedMachine bind_;
};

// The unchained mode with 640-pixel rows, all planes 0.
class UnchainedMachine : public BoundMachine {
 public:
  UnchainedMachine() {
    EnterUnchainedMode();
    SetLinePitch();
  }
};

}  // namespace test
