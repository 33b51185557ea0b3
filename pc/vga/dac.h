// DAC: 256 entries of red, green, blue, 6 bits each. Write index 3C8h,
// read index 3C7h, data 3C9h; the index advances after every third byte.
// PEL mask 3C6h.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Dac {
  static constexpr uint8_t ComponentBits = 0x3F;
  // 3C7h reads: which way the data port was last set up.
  static constexpr uint8_t StateWrite = 0x00;
  static constexpr uint8_t StateRead = 0x03;

  // An entry being written is committed once its third byte arrives.
  struct Writer {
    uint8_t index = 0;
    uint8_t component = 0;
    std::array<uint8_t, 3> pending{};
    friend bool operator==(const Writer&, const Writer&) = default;
  };
  struct Reader {
    uint8_t index = 0;
    uint8_t component = 0;
    friend bool operator==(const Reader&, const Reader&) = default;
  };

  std::array<uint8_t, 768> entries{};
  uint8_t pelMask = 0xFF;
  Writer writer;
  Reader reader;
  uint8_t state = StateWrite;

  friend bool operator==(const Dac&, const Dac&) = default;

  void SetWriteIndex(uint8_t index);
  void SetReadIndex(uint8_t index);
  void WriteData(uint8_t value);
  uint8_t ReadData();
  uint8_t WriteIndex() const { return writer.index; }
};

}  // namespace pc
