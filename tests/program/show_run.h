// Runs the whole show headless on a fresh software PC and keeps what each
// displayed frame showed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/frame.h"
#include "pc/machine.h"

namespace test {

struct ShownFrame {
  uint64_t number;
  pc::DisplayMode mode;
  uint16_t startAddress;
  uint8_t panning;
  std::array<uint8_t, 768> dac;
};

struct ShowOptions {
  std::vector<uint64_t> keyAt;  // displayed frames at whose retrace a key is pressed
  uint64_t maxFrames = 0;       // stop after this many displayed frames (0: to the end)
  bool keepPixels = false;      // keep every frame whole in `pictures`
  std::vector<uint64_t> keep;   // or only these displayed frames
  bool composeOnlyKept = false; // want no other frame of the machine
};

struct ShowRun {
  std::vector<ShownFrame> frames;
  std::vector<pc::Frame> pictures;
  std::string dosOutput;
  int exitCode = 0;
  size_t keysLeft = 0;
  std::array<uint8_t, 4000> textMemory{};
  uint8_t cursorRow = 0, cursorColumn = 0;
  bool textBlink = false;  // attribute bit 7 blinks, as the program left the adapter
  // The DAC entries of the 16 text colours, the DAC and the font in plane
  // 2, as the program left them.
  std::array<uint8_t, 16> textColours{};
  std::array<uint8_t, 768> dac{};
  std::array<uint8_t, pc::TextFontBytes> textFont{};
  // The index in `frames` of loop frame 1: the first unchained frame with a
  // panning of one pixel.
  size_t LoopFrameOne() const;
};

// Runs RunShow from a freshly loaded state of the program.
ShowRun RunWholeShow(const ShowOptions& options);

}  // namespace test
