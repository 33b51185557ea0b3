// The standard register values of the two BIOS modes the program sets, and
// loading them into the adapter as the BIOS mode set does.
#pragma once

#include <array>
#include <cstdint>

#include "pc/vga/attribute.h"
#include "pc/vga/crtc.h"
#include "pc/vga/graphics.h"
#include "pc/vga/sequencer.h"
#include "pc/vga/vga.h"

namespace pc {

inline constexpr uint8_t BiosMode03h = 0x03;  // 80 x 25 colour text at B800h
inline constexpr uint8_t BiosMode13h = 0x13;  // 320 x 200 x 256, chained, at A000h
inline constexpr uint8_t KeepMemoryBit = 0x80;  // mode number bit 7: do not clear memory

struct VideoModeRegisters {
  uint8_t miscOutput;
  std::array<uint8_t, Sequencer::Count> sequencer;
  std::array<uint8_t, Crtc::Count> crtc;
  std::array<uint8_t, GraphicsController::Count> graphics;
  std::array<uint8_t, AttributeController::Count> attribute;
  const std::array<uint8_t, 768>* palette;
};

// The registers of a mode the BIOS knows, or nullptr.
const VideoModeRegisters* RegistersOfMode(uint8_t mode);

// Every register of every group, the DAC and its indices, the attribute
// flip-flop (display on). Leaves memory and the latched start address.
void LoadModeRegisters(Vga& vga, const VideoModeRegisters& mode);

// The memory clear of a mode set: graphics memory to 0, or in text mode
// every cell a space with attribute 07h. Returns the bytes the BIOS writes
// through the CPU window for it.
uint32_t ClearModeMemory(Vga& vga);

}  // namespace pc
