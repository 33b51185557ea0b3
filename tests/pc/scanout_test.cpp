// What the display shows: the window arithmetic of the graphics modes, the
// text cells and cursor, blanking, and the display mode reported.
#include <array>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "pc/frame.h"
#include "pc/frame_checksum.h"
#include "pc/machine.h"
#include "pc/vga/scanout.h"
#include "pc/vga/vga.h"
#include "tests/pc/machine_access.h"

namespace {

using pc_test::WriteAttribute;
using pc_test::WriteIndexed;
namespace port = pc::port;

// Every plane byte tells where it lies.
uint8_t Marker(int plane, uint16_t offset) {
  // Since 5 is odd, the bytes of any 256-byte page of a plane all differ. Bytes 256 apart differ
  // by 3, and the planes differ by multiples of 64. Marker(3, 1) is 5 + 192 = 197, and Marker(0,
  // 2) is 10.
  return static_cast<uint8_t>(offset * 5 + (offset >> 8) * 3 + plane * 64);
}

void FillMarkers(pc::Vga& vga) {
  for (int plane = 0; plane < 4; ++plane) {
    // The counter is 32 bits wide because a uint16_t can't reach 10000h, and the loop would not
    // end.
    for (uint32_t offset = 0; offset < 0x10000; ++offset) {
      vga.memory.SetPlane(plane, static_cast<uint16_t>(offset), Marker(plane, static_cast<uint16_t>(offset)));
    }
  }
}

void SetStartAddress(pc::Machine& machine, uint16_t start) {
  // The address is split over two registers: 11280 is 2C10h, so 0Ch gets 2Ch and 0Dh gets 10h.
  WriteIndexed(machine, port::CrtcIndex, 0x0C, static_cast<uint8_t>(start >> 8));
  WriteIndexed(machine, port::CrtcIndex, 0x0D, static_cast<uint8_t>(start));
}

// The first frame whose retrace starts from now on: it shows the start
// address as it is now.
pc::Frame NextFrame(pc::Machine& machine) {
  // Frames numbered up to this count began their retrace before the call and may show an older
  // start address, so the loop goes on until a higher number turns up.
  uint64_t begun = machine.RetraceStarts();
  pc_test::EventLog log(machine);
  while (log.frames.empty() || log.frames.back().number <= begun) {
    machine.Advance(pc::DotsPerLine);
  }
  return log.frames.back();
}

// One row moves the address counter on by twice the offset, and each count covers four pixels, one
// from each plane. An offset of 50h thus gives 160 counts, or 640 pixels a row.
struct WindowCase {
  const char* name;
  uint8_t underline;    // CRTC 14h
  uint8_t modeControl;  // CRTC 17h
  uint8_t offset;       // CRTC 13h
  uint16_t start;
  uint8_t panningCount;  // attribute 13h, half pixels
  unsigned shift;        // expected: memory address = counter << shift
};

// Bit 6 of 14h selects double word addressing whatever 17h holds. With it clear, bit 6 of 17h
// decides: E3h is byte mode and A3h is word mode.
const WindowCase WindowCases[] = {
    {"byte mode, 640-pixel rows", 0x00, 0xE3, 0x50, 0, 0, 0},
    {"byte mode, start 1, 3 pixels", 0x00, 0xE3, 0x50, 1, 6, 0},
    {"byte mode, wraps at 64K", 0x00, 0xE3, 0x50, 0xFFF0, 2, 0},
    {"byte mode, 320-pixel rows", 0x00, 0xE3, 0x28, 11280, 4, 0},
    {"double word, mode 13h", 0x40, 0xA3, 0x28, 0, 0, 2},
    {"double word, moved and panned", 0x40, 0xA3, 0x28, 0x0123, 2, 2},
    {"double word beats byte mode", 0x40, 0xE3, 0x28, 0x0040, 0, 2},
    {"word mode", 0x00, 0xA3, 0x28, 0x0400, 6, 1},
};

TEST(GraphicsScanout, WindowFollowsStartOffsetAddressingAndPanning) {
  for (const WindowCase& c : WindowCases) {
    pc::Machine machine;
    pc_test::EnterUnchainedRegisters(machine);
    FillMarkers(machine.vga());
    WriteIndexed(machine, port::CrtcIndex, 0x14, c.underline);
    WriteIndexed(machine, port::CrtcIndex, 0x17, c.modeControl);
    WriteIndexed(machine, port::CrtcIndex, 0x13, c.offset);
    SetStartAddress(machine, c.start);
    WriteAttribute(machine, 0x13, c.panningCount);
    pc::Frame frame = NextFrame(machine);
    int panning = c.panningCount / 2;
    ASSERT_EQ(frame.startAddress, c.start) << c.name;
    ASSERT_EQ(frame.panning, panning) << c.name;
    // Wrong pixels are counted rather than asserted one by one, so a bad window gives one failure
    // instead of up to 64000.
    int mismatches = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        int plane = (panning + x) % 4;
        // With start 1 and panning 3, pixel 1 of row 0 comes from plane 0 at counter 1 + 4 / 4 =
        // 2. The cast wraps the counter at 64K: from FFF0h with panning 1, pixel 63 reaches
        // counter 0.
        uint16_t counter = static_cast<uint16_t>(c.start + 2 * c.offset * y + (panning + x) / 4);
        // The shift comes after the counter has wrapped, and its result is cut to 16 bits again.
        // Start 0123h in double word mode begins at address 048Ch.
        uint16_t address = static_cast<uint16_t>(counter << c.shift);
        mismatches += frame.pixels[320 * y + x] != Marker(plane, address);
      }
    }
    EXPECT_EQ(mismatches, 0) << c.name;
  }
}

TEST(GraphicsScanout, UnchainedWindowAtStart1WithPanning6) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  FillMarkers(machine.vga());
  SetStartAddress(machine, 1);
  WriteAttribute(machine, 0x13, 6);  // 3 pixels
  pc::Frame frame = NextFrame(machine);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Unchained);
  EXPECT_EQ(frame.panning, 3);
  // These positions are worked out by hand, apart from the formula in the test above. Three pixels
  // of panning skip planes 0 to 2 of byte 1, so plane 3 comes first and the next pixel is plane 0
  // of byte 2.
  EXPECT_EQ(frame.pixels[0], Marker(3, 1));
  EXPECT_EQ(frame.pixels[1], Marker(0, 2));
  EXPECT_EQ(frame.pixels[320], Marker(3, 161)) << "row 1 starts 160 bytes on";
}

TEST(GraphicsScanout, Start11280ShowsRows70To269Columns320To639) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  // Virtual pixel (x, y) of the 640-pixel rows carries x + y.
  for (int y = 0; y < 409; ++y) {
    for (int x = 0; x < 640; ++x) {
      machine.vga().memory.SetPlane(x % 4, static_cast<uint16_t>(160 * y + x / 4), static_cast<uint8_t>(x * 3 + y));
    }
  }
  // 11280 is 70 * 160 + 80, which is row 70 and, at four pixels a byte, column 320.
  SetStartAddress(machine, 11280);
  pc::Frame frame = NextFrame(machine);
  int mismatches = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      mismatches += frame.pixels[320 * y + x] != static_cast<uint8_t>((320 + x) * 3 + 70 + y);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(GraphicsScanout, Mode13hIsLinear) {
  pc::Machine machine;
  machine.SetVideoMode(0x13);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The pixels go in through the CPU's window and not through SetPlane, so the test covers the
      // chained write path together with the scanout.
      machine.WriteByte(0xA000, static_cast<uint16_t>(320 * y + x), static_cast<uint8_t>(x ^ (y * 7)));
    }
  }
  pc::Frame frame = NextFrame(machine);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Mode13h);
  int mismatches = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      mismatches += frame.pixels[320 * y + x] != static_cast<uint8_t>(x ^ (y * 7));
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(GraphicsScanout, PaletteAddressSourceClearShowsTheOverscanColour) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  FillMarkers(machine.vga());
  WriteAttribute(machine, 0x11, 0x2B);
  machine.InByte(port::InputStatus1);
  // This index write leaves a data byte due, which matters when the display is turned on again
  // below.
  machine.OutByte(port::AttributeIndexData, 0x13);  // bit 5 clear: display off
  pc::Frame blank = NextFrame(machine);
  for (uint8_t pixel : blank.pixels) {
    ASSERT_EQ(pixel, 0x2B);
  }
  // The data byte still owed to register 13h, which also sets the panning to 0. Without it 20h
  // would be stored as data and the display would stay off.
  machine.OutByte(port::AttributeIndexData, 0x00);
  machine.OutByte(port::AttributeIndexData, 0x20);  // display on again
  pc::Frame shown = NextFrame(machine);
  EXPECT_EQ(shown.pixels[5], Marker(1, 1));
}

TEST(GraphicsScanout, PelMaskMasksTheIndices) {
  pc::Machine machine;
  pc_test::EnterUnchainedRegisters(machine);
  FillMarkers(machine.vga());
  machine.OutByte(port::DacPelMask, 0x0F);
  pc::Frame frame = NextFrame(machine);
  // Marker(2, 1) is 5 + 128 = 85h, so the mask leaves 05h.
  EXPECT_EQ(frame.pixels[6], Marker(2, 1) & 0x0F);
  EXPECT_EQ(frame.pixels[321], Marker(1, 160) & 0x0F);
}

TEST(GraphicsScanout, FrameCarriesTheDacAsItStands) {
  pc::Machine machine;
  machine.SetVideoMode(0x13);
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) {
    // The remainder stays below 61, so the DAC's cut to six bits changes no byte and the palette
    // can be compared whole.
    palette[i] = static_cast<uint8_t>(i % 61);
  }
  machine.OutByte(port::DacWriteIndex, 0);
  machine.OutString(port::DacData, palette.data(), palette.size());
  EXPECT_EQ(NextFrame(machine).dac, palette);
}

TEST(TextScanout, CellsFromB800AndTheCursorFromCrtc) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  machine.WriteByte(0xB800, 0, 'H');
  machine.WriteByte(0xB800, 1, 0x1F);
  // The last cell, row 24 and column 79, is number 1999, and its two bytes lie at 3998 and 3999.
  machine.WriteByte(0xB800, 3998, 'z');
  machine.WriteByte(0xB800, 3999, 0x4E);
  WriteIndexed(machine, port::CrtcIndex, 0x0E, 0x03);
  WriteIndexed(machine, port::CrtcIndex, 0x0F, 0x7A);  // 37Ah = 890 = row 11, column 10
  pc::Frame frame = NextFrame(machine);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Text03h);
  EXPECT_EQ(frame.text[0], 'H');
  EXPECT_EQ(frame.text[1], 0x1F);
  // A cell that was not written holds a space with attribute 07h after the mode set.
  EXPECT_EQ(frame.text[2], 0x20);
  EXPECT_EQ(frame.text[3], 0x07);
  EXPECT_EQ(frame.text[3998], 'z');
  EXPECT_EQ(frame.text[3999], 0x4E);
  EXPECT_EQ(frame.cursorRow, 11);
  EXPECT_EQ(frame.cursorColumn, 10);
  EXPECT_TRUE(frame.cursorVisible);
  EXPECT_TRUE(frame.textBlink);
  EXPECT_EQ(frame.textColours,
            (std::array<uint8_t, 16>{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C,
                                     0x3D, 0x3E, 0x3F}));
  for (uint8_t pixel : frame.pixels) {
    ASSERT_EQ(pixel, 0);
  }
}

TEST(TextScanout, CursorHiddenByCursorStartBit5) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  // 2Dh and 0Dh differ only in bit 5, so the cursor's start line is the same in both halves of the
  // test.
  WriteIndexed(machine, port::CrtcIndex, 0x0A, 0x2D);
  EXPECT_FALSE(NextFrame(machine).cursorVisible);
  WriteIndexed(machine, port::CrtcIndex, 0x0A, 0x0D);
  EXPECT_TRUE(NextFrame(machine).cursorVisible);
}

TEST(TextScanout, StartAddressMovesTheScreenThroughTextMemory) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  machine.WriteByte(0xB800, 2 * 80, 'R');  // row 1, column 0
  // In text the start address counts cells, not bytes: 80 is one row, which lies 160 bytes into
  // the window.
  SetStartAddress(machine, 80);
  pc::Frame frame = NextFrame(machine);
  EXPECT_EQ(frame.text[0], 'R');
  EXPECT_EQ(frame.startAddress, 80);
}

TEST(TextScanout, ARowThatRunsPastTheEndOfTheAddressesWrapsToTheStart) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  machine.WriteByte(0xB800, 0, 'W');
  machine.WriteByte(0xB800, 1, 0x2A);
  // Counter 7FF0h: column 16 of row 0 is counter 8000h, address 0 again.
  SetStartAddress(machine, 0x7FF0);
  pc::Frame frame = NextFrame(machine);
  // Word mode doubles the counter, so 8000h becomes 10000h and is cut to address 0. Column 15 has
  // counter 7FFFh and still reads from FFFEh.
  EXPECT_EQ(frame.text[2 * 16], 'W');
  EXPECT_EQ(frame.text[2 * 16 + 1], 0x2A);
  EXPECT_NE(frame.text[2 * 15], 'W');
}

TEST(TextScanout, AFrameOnceGraphicsHasNoPixelsLeftInText) {
  // One frame composed again and again, as the machine does: graphics, then
  // text twice, then graphics and text once more.
  pc::Machine machine;
  auto frame = std::make_unique<pc::Frame>();
  const auto expectNoPixels = [&](const char* when) {
    for (uint8_t pixel : frame->pixels) {
      ASSERT_EQ(pixel, 0) << when;
    }
  };
  // The second round goes back to graphics after text, so pixels that were cleared once must be
  // cleared again.
  for (int round = 0; round < 2; ++round) {
    machine.SetVideoMode(0x13);
    machine.FillBytes(0xA000, 0, 0x77, 64000);
    machine.ComposeNow(*frame);
    // Shows that the graphics frame really filled the buffer; otherwise the zero checks that
    // follow would prove nothing.
    ASSERT_EQ(frame->pixels[12345], 0x77);
    machine.SetVideoMode(0x03);
    machine.ComposeNow(*frame);
    expectNoPixels("the first text frame");
    machine.ComposeNow(*frame);
    expectNoPixels("the next text frame");
  }
}

struct ModeCase {
  uint8_t miscellaneous;  // Graphics Controller 06h
  uint8_t graphicsMode;   // Graphics Controller 05h
  uint8_t memoryMode;     // Sequencer 04h
  pc::DisplayMode mode;
};

TEST(DisplayMode, FollowsGraphicsEnable256ColoursAndChain4) {
  // Bit 0 of the first value enables graphics, bit 6 of the second selects 256 colours, and bit 3
  // of the third is chain 4. With graphics off the result is Text03h even if the other two bits
  // are set, as in the last case.
  const ModeCase cases[] = {
      {0x05, 0x40, 0x0E, pc::DisplayMode::Mode13h},
      {0x05, 0x40, 0x06, pc::DisplayMode::Unchained},
      {0x01, 0x40, 0x06, pc::DisplayMode::Unchained},
      {0x05, 0x00, 0x06, pc::DisplayMode::Other},
      {0x0E, 0x10, 0x02, pc::DisplayMode::Text03h},
      {0x04, 0x40, 0x0E, pc::DisplayMode::Text03h},
  };
  for (const ModeCase& c : cases) {
    pc::Vga vga;
    vga.graphics.registers.values[pc::GraphicsController::Miscellaneous] = c.miscellaneous;
    vga.graphics.registers.values[pc::GraphicsController::GraphicsMode] = c.graphicsMode;
    vga.sequencer.registers.values[pc::Sequencer::MemoryMode] = c.memoryMode;
    EXPECT_EQ(pc::DisplayModeOf(vga), c.mode) << std::hex << int(c.miscellaneous) << " " << int(c.graphicsMode)
                                              << " " << int(c.memoryMode);
  }
}

// The trace's frames: all but the screen as Compose gives it, and the CRC
// of the screen that Compose would give, whichever way it is taken.
void ExpectChecksumsOfTheComposedFrame(pc::Vga& vga, const char* name) {
  // No retrace runs in this helper, so a start address just written to the CRTC has to be latched
  // by hand before composing.
  vga.crtc.LatchStartAddress();
  auto whole = std::make_unique<pc::Frame>();
  auto checked = std::make_unique<pc::Frame>();
  // If the checksum were taken over stale pixels, this fill would make it wrong.
  checked->pixels.fill(0x5A);  // left from an earlier frame
  pc::Compose(vga, *whole);
  pc::ComposeChecksums(vga, *checked);
  EXPECT_FALSE(whole->screenCrc32.has_value()) << name;
  ASSERT_TRUE(checked->screenCrc32.has_value()) << name;
  const bool text = whole->mode == pc::DisplayMode::Text03h;
  // The checksum covers the cell bytes in text mode and the pixels in every other mode.
  const uint32_t expected = text ? pc::Crc32(whole->text.data(), whole->text.size())
                                 : pc::Crc32(whole->pixels.data(), whole->pixels.size());
  EXPECT_EQ(*checked->screenCrc32, expected) << name;
  // The rest of the frame is the same.
  checked->pixels = whole->pixels;
  // The checksum path need not fill in the screen, so pixels and text are copied over and the
  // checksum is cleared. The comparison then covers only the remaining fields.
  checked->text = whole->text;
  checked->screenCrc32.reset();
  EXPECT_TRUE(*checked == *whole) << name;
}

TEST(ScreenChecksum, EqualsTheCrcOfTheComposedScreenInEveryWindowAndMode) {
  for (const WindowCase& c : WindowCases) {
    pc::Machine machine;
    pc_test::EnterUnchainedRegisters(machine);
    FillMarkers(machine.vga());
    WriteIndexed(machine, port::CrtcIndex, 0x14, c.underline);
    WriteIndexed(machine, port::CrtcIndex, 0x17, c.modeControl);
    WriteIndexed(machine, port::CrtcIndex, 0x13, c.offset);
    SetStartAddress(machine, c.start);
    WriteAttribute(machine, 0x13, c.panningCount);
    ExpectChecksumsOfTheComposedFrame(machine.vga(), c.name);
    machine.OutByte(port::DacPelMask, 0x3F);
    ExpectChecksumsOfTheComposedFrame(machine.vga(), "pel mask 3Fh");
    // The mask goes back to FFh so that the display-off check sees the overscan colour 2Bh
    // unmasked.
    machine.OutByte(port::DacPelMask, 0xFF);
    WriteAttribute(machine, 0x11, 0x2B);
    machine.InByte(port::InputStatus1);
    machine.OutByte(port::AttributeIndexData, 0x13);  // bit 5 clear: display off
    ExpectChecksumsOfTheComposedFrame(machine.vga(), "display off");
  }
  pc::Machine text;
  text.SetVideoMode(0x03);
  text.WriteByte(0xB800, 3999, 0x4E);
  ExpectChecksumsOfTheComposedFrame(text.vga(), "text");
  pc::Vga other;
  FillMarkers(other);
  // Bit 0 of this register takes the adapter out of text, so the checksum is taken over pixels.
  other.graphics.registers.values[pc::GraphicsController::Miscellaneous] = 0x05;
  ExpectChecksumsOfTheComposedFrame(other, "other");
}

}  // namespace
