// One displayed refresh as the adapter composed it at the start of its
// active display: what the presenter, the trace and the recorder receive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/bios/text_font/text_font_8x16.h"
#include "pc/timing.h"

namespace pc {

enum class DisplayMode : uint8_t {
  Unchained,  // 256 colours, chain 4 off ("x")
  Mode13h,    // 256 colours, chain 4 on
  Text03h,    // 80 x 25 colour text
  Other,
};

inline constexpr int GraphicsWidth = 320;
inline constexpr int GraphicsHeight = 200;
inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 25;
inline constexpr int TextBytes = TextColumns * TextRows * 2;
// The glyphs a text frame is drawn with: 256 of 16 lines, as plane 2's font
// block 0 holds them (32 bytes a glyph there).
inline constexpr int TextGlyphLines = 16;
inline constexpr int TextFontBytes = 256 * TextGlyphLines;
// In mode 03h the BIOS leaves the attribute palette registers mapping text
// colour i to these DAC entries.
inline constexpr std::array<uint8_t, 16> Mode03hTextColours = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// How much of a displayed frame its readers need.
enum class FrameWanted : uint8_t {
  No,         // nothing: it is not composed
  Checksums,  // all but the screen itself, which comes as its CRC-32 (the trace)
  Whole,      // everything
};

struct Frame {
  uint64_t number = 0;  // displayed frame N: 1, 2, 3, ...
  Dots time = 0;        // emulated time of composition
  DisplayMode mode = DisplayMode::Other;
  uint16_t startAddress = 0;  // the latched CRTC start address
  uint8_t panning = 0;        // horizontal shift in pixels, 0..3
  std::array<uint8_t, 768> dac{};  // 6-bit components as the DAC holds them
  // Colour indices, row by row (graphics modes; all 0 in text mode). Rows
  // begin on cache lines, for composition at the speed of memory.
  alignas(64) std::array<uint8_t, GraphicsWidth * GraphicsHeight> pixels{};
  // Character and attribute per cell (text mode; all 0 otherwise).
  std::array<uint8_t, TextBytes> text{};
  uint8_t cursorRow = 0;
  uint8_t cursorColumn = 0;
  bool cursorVisible = false;  // on screen, and not disabled (CRTC 0Ah bit 5)
  // The cursor's first and last scan line in its cell (CRTC 0Ah and 0Bh,
  // bits 0..4); none is drawn when the first comes after the last.
  uint8_t cursorStartLine = 0;
  uint8_t cursorEndLine = 0;
  // Text mode: the DAC entry that shows each attribute colour 0..15, and
  // whether attribute bit 7 blinks (set) or picks a bright background.
  std::array<uint8_t, 16> textColours = Mode03hTextColours;
  bool textBlink = false;
  // Text mode: the font in plane 2 (the ROM font the mode set loads, or one
  // loaded since); composed whole only, else as it was.
  std::array<uint8_t, TextFontBytes> textFont = TextFont8x16;
  // Composed for FrameWanted::Checksums: the CRC-32 of the pixels (graphics
  // modes, other) or of the text (mode 03h), which then need not hold this
  // frame. Empty when the frame was composed whole.
  std::optional<uint32_t> screenCrc32;
  // The composition's note that `pixels` are all 0 (it cleared them for a
  // text frame and has not drawn into them since), so that a run of text
  // frames clears them once. Whoever else writes `pixels` sets it false.
  // Not part of what the frame shows: two frames compare equal whatever
  // their notes say.
  struct BlankNote {
    bool set = false;
    friend bool operator==(BlankNote, BlankNote) { return true; }
  } pixelsBlank;

  friend bool operator==(const Frame&, const Frame&) = default;
};

}  // namespace pc
