// Composition works a row at a time: the display fetches all four planes of
// one address at once, which in this memory layout is 4 adjacent bytes.
#include "pc/vga/scanout.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

constexpr int BytesPerGroup = VideoMemory::Planes;
constexpr int GroupsPerRow = GraphicsWidth / BytesPerGroup;  // 80
constexpr uint32_t AddressSpace = VideoMemory::PlaneSize;

// The row's plane bytes from address counter `counter` on, `groups`
// fetches of four planes each.
void FetchGroups(const VideoMemory& memory, uint16_t counter, unsigned shift, int groups, uint8_t* out) {
  if (shift == 0) {
    int untilWrap = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(groups), AddressSpace - counter));
    std::memcpy(out, memory.At(counter), static_cast<size_t>(BytesPerGroup * untilWrap));
    if (untilWrap < groups) {
      std::memcpy(out + BytesPerGroup * untilWrap, memory.At(0), static_cast<size_t>(BytesPerGroup * (groups - untilWrap)));
    }
    return;
  }
  for (int g = 0; g < groups; ++g) {
    uint16_t address = static_cast<uint16_t>((counter + g) << shift);
    std::memcpy(out + BytesPerGroup * g, memory.At(address), BytesPerGroup);
  }
}

void ComposeGraphics(const Vga& vga, Frame& frame) {
  // In 256-colour modes the panning count is in half pixels.
  int panning = (vga.attribute.PanningCount() & 0x07) / 2;
  frame.panning = static_cast<uint8_t>(panning);
  if (!vga.attribute.DisplayEnabled()) {
    frame.pixels.fill(vga.attribute.Overscan() & vga.dac.pelMask);
    return;
  }
  unsigned shift = vga.crtc.AddressShift();
  uint16_t rowAdvance = vga.crtc.RowAdvance();
  int groups = GroupsPerRow + (panning ? 1 : 0);
  uint8_t row[BytesPerGroup * (GroupsPerRow + 1)];
  uint16_t counter = frame.startAddress;
  for (int y = 0; y < GraphicsHeight; ++y) {
    uint8_t* out = &frame.pixels[static_cast<size_t>(GraphicsWidth * y)];
    bool contiguous = shift == 0 && counter + groups <= static_cast<int>(AddressSpace);
    if (contiguous) {
      std::memcpy(out, vga.memory.At(counter) + panning, GraphicsWidth);
    } else {
      FetchGroups(vga.memory, counter, shift, groups, row);
      std::memcpy(out, row + panning, GraphicsWidth);
    }
    counter = static_cast<uint16_t>(counter + rowAdvance);
  }
  if (vga.dac.pelMask != 0xFF) {
    for (uint8_t& pixel : frame.pixels) {
      pixel &= vga.dac.pelMask;
    }
  }
}

void ComposeText(const Vga& vga, Frame& frame) {
  frame.panning = 0;
  unsigned shift = vga.crtc.AddressShift();
  uint16_t rowAdvance = vga.crtc.RowAdvance();
  uint16_t start = frame.startAddress;
  uint8_t* out = frame.text.data();
  for (int row = 0; row < TextRows; ++row) {
    uint16_t counter = static_cast<uint16_t>(start + row * rowAdvance);
    for (int column = 0; column < TextColumns; ++column) {
      // Character in plane 0, attribute in plane 1, at the same even address.
      const uint8_t* cell = vga.memory.At(static_cast<uint16_t>((counter + column) << shift));
      *out++ = cell[0];
      *out++ = cell[1];
    }
  }
  uint16_t fromStart = static_cast<uint16_t>(vga.crtc.CursorLocation() - start);
  uint16_t pitch = rowAdvance ? rowAdvance : TextColumns;
  int cursorRow = fromStart / pitch;
  int cursorColumn = fromStart % pitch;
  bool onScreen = cursorRow < TextRows && cursorColumn < TextColumns;
  frame.cursorRow = static_cast<uint8_t>(onScreen ? cursorRow : 0);
  frame.cursorColumn = static_cast<uint8_t>(onScreen ? cursorColumn : 0);
  frame.cursorVisible = onScreen && vga.crtc.CursorShown();
  frame.cursorStartLine = vga.crtc.CursorStartLine();
  frame.cursorEndLine = vga.crtc.CursorEndLine();
  frame.textColours = vga.attribute.ColourDacEntries();
  frame.textBlink = vga.attribute.Blink();
}

}  // namespace

DisplayMode DisplayModeOf(const Vga& vga) {
  if (!vga.graphics.Graphics()) {
    return DisplayMode::Text03h;
  }
  if (vga.graphics.Colours256()) {
    return vga.sequencer.Chained4() ? DisplayMode::Mode13h : DisplayMode::Unchained;
  }
  return DisplayMode::Other;
}

void Compose(const Vga& vga, Frame& frame) {
  frame.mode = DisplayModeOf(vga);
  frame.startAddress = vga.crtc.latchedStartAddress;
  frame.dac = vga.dac.entries;
  frame.panning = 0;
  frame.cursorRow = 0;
  frame.cursorColumn = 0;
  frame.cursorVisible = false;
  frame.cursorStartLine = 0;
  frame.cursorEndLine = 0;
  frame.textColours = {};
  frame.textBlink = false;
  switch (frame.mode) {
    case DisplayMode::Text03h:
      frame.pixels.fill(0);
      ComposeText(vga, frame);
      break;
    case DisplayMode::Mode13h:
    case DisplayMode::Unchained:
      frame.text.fill(0);
      ComposeGraphics(vga, frame);
      break;
    case DisplayMode::Other:
      frame.pixels.fill(0);
      frame.text.fill(0);
      break;
  }
}

}  // namespace pc
