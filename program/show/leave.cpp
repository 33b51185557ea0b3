// The way out: take the key, play the switch-off in mode 13h, leave the end
// screen in text mode with the cursor on row 22, end through DOS. An end
// screen with iCE colours first has the BIOS turn blinking off, so that
// attribute bit 7 gives a bright background; one with its own palette or
// font has the BIOS load them (attribute colour i shows DAC entry i, which
// holds the screen's colour i; 256 glyphs of 16 lines keep the 25 rows).
#include "program/show/leave.h"

#include "content/content.h"
#include "program/video/pc.h"
#include "program/video/vga.h"
#include "program/video/vga_registers.h"

namespace {

constexpr uint16_t ScreenWidth = 320;
constexpr uint16_t ScreenBytes = 64000;
constexpr uint16_t BandBytes = 4 * ScreenWidth;  // four rows
constexpr uint16_t LastBandStart = ScreenBytes - BandBytes;
constexpr uint16_t LineStart = 100 * ScreenWidth;  // row 100
constexpr uint8_t Lit = 255;
constexpr uint8_t Dark = 0;
constexpr uint8_t LineFeedsToCursorRow = 22;
constexpr uint8_t BrightBackgrounds = 0x00;  // video service 10h/03h, BL = 00h
constexpr uint16_t Glyphs = 256;
// Palette registers 00h..0Fh as attribute colours 0..15, overscan 0.
constexpr uint8_t DirectPaletteRegisters[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

void LoadEndScreenLooks() {
  const uint8_t* looks = PictureBlock + PictureBlockSize;
  if (EndScreenLoads & EndScreenOwnPalette) {
    pc::SetAllPaletteRegisters(DirectPaletteRegisters);
    pc::SetBlockOfDacRegisters(0, 16, looks);
    looks += EndScreenPaletteBytes;
  }
  if (EndScreenLoads & EndScreenOwnFont) {
    pc::LoadUserFont(looks, Glyphs, 0, 0, EndScreenFontHeight);
  }
}

void Darken(uint16_t offset, uint16_t count) {
  pc::FillBytes(vga::GraphicsSegment, offset, Dark, count);
}

}  // namespace

void CollapseBands() {
  for (uint16_t c = 0; c <= 30; ++c) {
    Darken(static_cast<uint16_t>(BandBytes * c), BandBytes);
    Darken(static_cast<uint16_t>(LastBandStart - BandBytes * c), BandBytes);
    WaitRetraceStart();
  }
}

void ShrinkLine() {
  pc::FillBytes(vga::GraphicsSegment, LineStart, Lit, ScreenWidth);
  for (uint16_t k = 0; k <= 160; k = static_cast<uint16_t>(k + 4)) {
    WaitRetraceEnd();
    WaitRetraceStart();
    Darken(static_cast<uint16_t>(LineStart + k), 4);
    Darken(static_cast<uint16_t>(LineStart + ScreenWidth - 4 - k), 4);
  }
}

void SwitchOff() {
  pc::FillBytes(vga::GraphicsSegment, 0, Lit, ScreenBytes);
  CollapseBands();
  ShrinkLine();
  for (uint8_t i = 0; i < 3; ++i) {
    WaitRetraceEnd();
    WaitRetraceStart();
  }
}

void ShowEndScreen() {
  LoadEndScreenLooks();
  if (EndScreenIceColours) {
    pc::SetBlinkEnable(BrightBackgrounds);
  }
  for (uint8_t i = 0; i < LineFeedsToCursorRow; ++i) {
    pc::WriteCharacter(0x0A);
  }
  pc::CopyBytes(vga::TextSegment, 0, EndScreen, EndScreenBytes);
}

void LeaveShow() {
  pc::ReadKey();  // the key that ended the show
  pc::SetVideoMode(vga::Mode13h);
  SwitchOff();
  pc::SetVideoMode(vga::Mode03h);
  ShowEndScreen();
  pc::Terminate(0);
}
