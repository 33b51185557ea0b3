// The adapter's I/O ports (colour addressing, 3Dxh).
#pragma once

#include <cstdint>

namespace pc::port {

inline constexpr uint16_t AttributeIndexData = 0x3C0;  // write: index or data, by the flip-flop
inline constexpr uint16_t AttributeDataRead = 0x3C1;
inline constexpr uint16_t MiscOutputWrite = 0x3C2;
inline constexpr uint16_t SequencerIndex = 0x3C4;
inline constexpr uint16_t SequencerData = 0x3C5;
inline constexpr uint16_t DacPelMask = 0x3C6;
inline constexpr uint16_t DacReadIndex = 0x3C7;  // write; read: DAC state
inline constexpr uint16_t DacWriteIndex = 0x3C8;
inline constexpr uint16_t DacData = 0x3C9;
inline constexpr uint16_t MiscOutputRead = 0x3CC;
inline constexpr uint16_t GraphicsIndex = 0x3CE;
inline constexpr uint16_t GraphicsData = 0x3CF;
inline constexpr uint16_t CrtcIndex = 0x3D4;
inline constexpr uint16_t CrtcData = 0x3D5;
inline constexpr uint16_t InputStatus1 = 0x3DA;

// The span of ports the adapter decodes; anything else is not ours.
inline constexpr uint16_t FirstVgaPort = 0x3C0;
inline constexpr uint16_t LastVgaPort = 0x3DF;

}  // namespace pc::port
