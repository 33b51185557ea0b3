// Two displayed frames with known traces, for the tests of the trace's rows
// and of the trace file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pc/frame.h"

namespace app_test {

// A graphics frame: pixel i = i mod 256, DAC byte i = 7i mod 256.
inline std::unique_ptr<pc::Frame> PatternedGraphicsFrame() {
  auto frame = std::make_unique<pc::Frame>();
  frame->number = 12;
  frame->mode = pc::DisplayMode::Unchained;
  frame->startAddress = 11'280;
  frame->panning = 3;
  for (size_t i = 0; i < frame->pixels.size(); ++i) frame->pixels[i] = uint8_t(i);
  for (size_t i = 0; i < frame->dac.size(); ++i) frame->dac[i] = uint8_t(i * 7);
  return frame;
}

// A text frame: spaces in white on black, 'A' on blue in the corner.
inline std::unique_ptr<pc::Frame> TextFrame() {
  auto frame = std::make_unique<pc::Frame>();
  frame->number = 1;
  frame->mode = pc::DisplayMode::Text03h;
  for (size_t cell = 0; cell < 2000; ++cell) {
    frame->text[cell * 2] = 0x20;
    frame->text[cell * 2 + 1] = 0x0F;
  }
  frame->text[0] = 0x41;
  frame->text[1] = 0x1E;
  frame->pixels.fill(0x55);  // not part of a text frame's CRC
  return frame;
}

}  // namespace app_test
