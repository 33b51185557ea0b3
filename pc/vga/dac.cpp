/*
 * Turns the DAC ports' single bytes into palette entries and back, with one cursor for writes and
 * another for reads, each wrapping from entry 255 to 0.
 */
#include "pc/vga/dac.h"

namespace pc {

void Dac::SetWriteIndex(uint8_t index) {
  // Clearing the pending bytes too means that two bytes followed by a new index change no entry.
  writer = {};
  writer.index = index;
  state = StateWrite;
}

void Dac::SetReadIndex(uint8_t index) {
  reader = {};
  reader.index = index;
  state = StateRead;
  // Reading 3C8h after a read index shows the entry after it.
  writer = {};
  writer.index = static_cast<uint8_t>(index + 1);
}

void Dac::WriteData(uint8_t value) {
  writer.pending[writer.component] = value & ComponentBits;
  if (++writer.component == 3) {
    for (int c = 0; c < 3; ++c) {
      entries[3 * writer.index + c] = writer.pending[c];
    }
    writer.component = 0;
    ++writer.index;
  }
}

uint8_t Dac::ReadData() {
  uint8_t value = entries[3 * reader.index + reader.component];
  if (++reader.component == 3) {
    reader.component = 0;
    ++reader.index;
  }
  return value;
}

}  // namespace pc
