// Attribute Controller: one port (3C0h) for index and data, steered by a
// flip-flop that a read of Input Status #1 (3DAh) resets to the index
// state; the selected register reads back at 3C1h.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct AttributeController {
  enum Index : uint8_t {
    FirstPalette = 0x00,  // 00h..0Fh: the 16 palette registers
    ModeControl = 0x10,
    OverscanColour = 0x11,
    ColourPlaneEnable = 0x12,
    HorizontalPixelPanning = 0x13,
    ColourSelect = 0x14,
    Count
  };

  static constexpr uint8_t RegisterBits = 0x1F;          // index bits 4..0
  static constexpr uint8_t PaletteAddressSource = 0x20;  // index bit 5: display on
  static constexpr uint8_t IndexBits = 0x3F;
  static constexpr uint8_t BlinkEnable = 0x08;      // Mode Control bit 3
  static constexpr uint8_t PixelWidth8 = 0x40;      // Mode Control bit 6
  static constexpr uint8_t PaletteBits54 = 0x80;    // Mode Control bit 7: bits 5..4 from Colour Select
  static constexpr uint8_t PanningBits = 0x0F;

  struct FlipFlop {
    bool dataNext = false;  // the next 3C0h write is a data byte
    friend bool operator==(const FlipFlop&, const FlipFlop&) = default;
  };

  FlipFlop flipFlop;
  uint8_t index = 0;  // register (bits 4..0) and palette address source (bit 5)
  std::array<uint8_t, Count> values{};

  friend bool operator==(const AttributeController&, const AttributeController&) = default;

  void Write(uint8_t value);
  uint8_t ReadIndex() const { return index; }
  uint8_t ReadData() const;
  void ResetFlipFlop() { flipFlop = {}; }

  // Palette address source clear: the screen shows the overscan colour.
  bool DisplayEnabled() const { return index & PaletteAddressSource; }
  uint8_t PanningCount() const { return values[HorizontalPixelPanning] & PanningBits; }
  uint8_t Overscan() const { return values[OverscanColour]; }
  bool Blink() const { return values[ModeControl] & BlinkEnable; }
  // The DAC entry each of the 16 attribute colours is shown with.
  std::array<uint8_t, 16> ColourDacEntries() const;
};

}  // namespace pc
