// Composition works a row at a time: the display fetches all four planes of
// one address at once, which in this memory layout is 4 adjacent bytes. A
// row of byte-mode addressing that does not wrap at 64K is therefore 320
// adjacent bytes of memory, used where it lies.
#include "pc/vga/scanout.h"

#include <algorithm>
#include <cstring>

#include "pc/frame_checksum.h"
#include "pc/vga/text_cells.h"


namespace pc {

namespace {

constexpr int BytesPerGroup = VideoMemory::Planes;
constexpr int GroupsPerRow = GraphicsWidth / BytesPerGroup;  // 80
constexpr uint32_t AddressSpace = VideoMemory::PlaneSize;
constexpr int CopyBlock = 64;
static_assert(GraphicsWidth % CopyBlock == 0);

// Copies `size` bytes (a whole number of blocks) in cache-line blocks of
// fixed size, which compile to a few vector moves each: a call of memcpy,
// or the string move the compiler makes of a whole array's copy, costs
// twice as much at these sizes.
void CopyInBlocks(uint8_t* out, const uint8_t* from, size_t size) {
  for (size_t at = 0; at < size; at += CopyBlock) {
    std::memcpy(out + at, from + at, CopyBlock);
  }
}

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

// In 256-colour modes the panning count is in half pixels.
int GraphicsPanning(const Vga& vga) { return (vga.attribute.PanningCount() & 0x07) / 2; }

// Calls `row(y, dots)` for each of the 200 rows with its 320 colour indices
// (before the pel mask), pointing into video memory where the row lies
// whole, else into a fetched copy.
template <typename Row>
void ForEachGraphicsRow(const Vga& vga, uint16_t startAddress, int panning, Row row) {
  unsigned shift = vga.crtc.AddressShift();
  uint16_t rowAdvance = vga.crtc.RowAdvance();
  int groups = GroupsPerRow + (panning ? 1 : 0);
  uint8_t fetched[BytesPerGroup * (GroupsPerRow + 1)];
  uint16_t counter = startAddress;
  for (int y = 0; y < GraphicsHeight; ++y) {
    if (shift == 0 && counter + groups <= static_cast<int>(AddressSpace)) {
      row(y, vga.memory.At(counter) + panning);
    } else {
      FetchGroups(vga.memory, counter, shift, groups, fetched);
      row(y, fetched + panning);
    }
    counter = static_cast<uint16_t>(counter + rowAdvance);
  }
}

void ComposeGraphics(const Vga& vga, Frame& frame) {
  frame.pixelsBlank.set = false;
  int panning = GraphicsPanning(vga);
  frame.panning = static_cast<uint8_t>(panning);
  if (!vga.attribute.DisplayEnabled()) {
    frame.pixels.fill(vga.attribute.Overscan() & vga.dac.pelMask);
    return;
  }
  uint8_t* pixels = frame.pixels.data();
  ForEachGraphicsRow(vga, frame.startAddress, panning, [pixels](int y, const uint8_t* dots) {
    CopyInBlocks(pixels + GraphicsWidth * y, dots, GraphicsWidth);
  });
  if (vga.dac.pelMask != 0xFF) {
    for (uint8_t& pixel : frame.pixels) {
      pixel &= vga.dac.pelMask;
    }
  }
}

// The CRC-32 of what ComposeGraphics gives. The rows lie apart in video
// memory (a virtual screen wider than the display), and a CRC over 200
// short rows costs five times one over the frame in a piece: they are
// gathered into the frame's pixels first, at the speed of memory.
uint32_t GraphicsChecksum(const Vga& vga, Frame& frame) {
  ComposeGraphics(vga, frame);
  return Crc32(frame.pixels.data(), frame.pixels.size());
}

void ComposeText(const Vga& vga, Frame& frame) {
  frame.panning = 0;
  unsigned shift = vga.crtc.AddressShift();
  uint16_t rowAdvance = vga.crtc.RowAdvance();
  uint16_t start = frame.startAddress;
  uint8_t* out = frame.text.data();
  const size_t stride = size_t{VideoMemory::Planes} << shift;
  // Character in plane 0, attribute in plane 1, at the same even address.
  const uint32_t lastCell = uint32_t{start} + uint32_t{rowAdvance} * (TextRows - 1) + TextColumns - 1;
  if (stride == WordModeCellStride && lastCell << shift <= 0xFFFF) {
    // No row wraps at the end of the addresses: rows `rowAdvance` apart.
    GatherWordModeText(vga.memory.At(static_cast<uint16_t>(start << shift)), stride * rowAdvance, out);
  } else {
    for (int row = 0; row < TextRows; ++row) {
      uint16_t counter = static_cast<uint16_t>(start + row * rowAdvance);
      if ((uint32_t{counter} + TextColumns - 1) << shift <= 0xFFFF) {
        GatherTextRow(vga.memory.At(static_cast<uint16_t>(counter << shift)), stride, out);
        out += TextRowBytes;
        continue;
      }
      for (int column = 0; column < TextColumns; ++column) {
        const uint8_t* cell = vga.memory.At(static_cast<uint16_t>((counter + column) << shift));
        *out++ = cell[0];
        *out++ = cell[1];
      }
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

// Lines 0..15 of each glyph of font block 0, 32 bytes a glyph in plane 2.
void ComposeTextFont(const Vga& vga, Frame& frame) {
  constexpr int PlaneBytesPerGlyph = 32;
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int line = 0; line < TextGlyphLines; ++line) {
      frame.textFont[static_cast<size_t>(glyph * TextGlyphLines + line)] =
          vga.memory.Plane(2, static_cast<uint16_t>(glyph * PlaneBytesPerGlyph + line));
    }
  }
}

// All of the frame but its screen.
void ComposeHeader(const Vga& vga, Frame& frame) {
  frame.mode = DisplayModeOf(vga);
  frame.startAddress = vga.crtc.latchedStartAddress;
  static_assert(sizeof frame.dac % CopyBlock == 0);
  CopyInBlocks(frame.dac.data(), vga.dac.entries.data(), sizeof frame.dac);
  frame.panning = 0;
  frame.cursorRow = 0;
  frame.cursorColumn = 0;
  frame.cursorVisible = false;
  frame.cursorStartLine = 0;
  frame.cursorEndLine = 0;
  frame.textColours = Mode03hTextColours;
  frame.textBlink = false;
  frame.screenCrc32.reset();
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
  ComposeHeader(vga, frame);
  switch (frame.mode) {
    case DisplayMode::Text03h:
      if (!frame.pixelsBlank.set) frame.pixels.fill(0);
      frame.pixelsBlank.set = true;
      ComposeText(vga, frame);
      ComposeTextFont(vga, frame);
      break;
    case DisplayMode::Mode13h:
    case DisplayMode::Unchained:
      frame.text.fill(0);
      ComposeGraphics(vga, frame);
      break;
    case DisplayMode::Other:
      frame.pixels.fill(0);
      frame.pixelsBlank.set = true;
      frame.text.fill(0);
      break;
  }
}

void ComposeChecksums(const Vga& vga, Frame& frame) {
  ComposeHeader(vga, frame);
  switch (frame.mode) {
    case DisplayMode::Text03h:
      ComposeText(vga, frame);
      frame.screenCrc32 = Crc32(frame.text.data(), frame.text.size());
      break;
    case DisplayMode::Mode13h:
    case DisplayMode::Unchained:
      frame.screenCrc32 = GraphicsChecksum(vga, frame);
      break;
    case DisplayMode::Other:
      frame.pixels.fill(0);
      frame.pixelsBlank.set = true;
      frame.screenCrc32 = Crc32(frame.pixels.data(), frame.pixels.size());
      break;
  }
}

}  // namespace pc
