// VGA ports, register indices and the bits the layer changes.
#pragma once

#include <stdint.h>

namespace vga {

// Ports.
inline constexpr uint16_t AttributeIndexData = 0x3C0;
inline constexpr uint16_t SequencerIndex = 0x3C4;
inline constexpr uint16_t SequencerData = 0x3C5;
inline constexpr uint16_t DacWriteIndex = 0x3C8;
inline constexpr uint16_t DacData = 0x3C9;
inline constexpr uint16_t GraphicsIndex = 0x3CE;
inline constexpr uint16_t GraphicsData = 0x3CF;
inline constexpr uint16_t CrtcIndex = 0x3D4;
inline constexpr uint16_t CrtcData = 0x3D5;
inline constexpr uint16_t InputStatus1 = 0x3DA;

// Sequencer indices.
inline constexpr uint8_t MapMask = 0x02;
inline constexpr uint8_t MemoryMode = 0x04;
inline constexpr uint8_t Chain4 = 0x08;         // Memory Mode bit 3
inline constexpr uint8_t OddEvenDisable = 0x04; // Memory Mode bit 2

// Graphics Controller indices.
inline constexpr uint8_t ReadMapSelect = 0x04;
inline constexpr uint8_t GraphicsMode = 0x05;
inline constexpr uint8_t Miscellaneous = 0x06;
inline constexpr uint8_t HostOddEven = 0x10;   // Graphics Mode bit 4
inline constexpr uint8_t ChainOddEven = 0x02;  // Miscellaneous bit 1

// CRTC indices.
inline constexpr uint8_t StartAddressHigh = 0x0C;
inline constexpr uint8_t StartAddressLow = 0x0D;
inline constexpr uint8_t Offset = 0x13;
inline constexpr uint8_t UnderlineLocation = 0x14;
inline constexpr uint8_t ModeControl = 0x17;
inline constexpr uint8_t DoubleWord = 0x40;   // Underline Location bit 6
inline constexpr uint8_t ByteMode = 0x40;     // Mode Control bit 6

// Attribute Controller: index 13h with the palette address source bit (20h).
inline constexpr uint8_t HorizontalPixelPanning = 0x13;
inline constexpr uint8_t PaletteAddressSource = 0x20;

// Input Status #1 bit 3: a vertical retrace is in progress.
inline constexpr uint8_t VerticalRetrace = 0x08;

// Segments.
inline constexpr uint16_t GraphicsSegment = 0xA000;
inline constexpr uint16_t TextSegment = 0xB800;

// BIOS video modes and fonts.
inline constexpr uint8_t Mode13h = 0x13;
inline constexpr uint8_t Mode03h = 0x03;
inline constexpr uint8_t Font8x8 = 0x03;

}  // namespace vga
