// BIOS video service 00h: the register values of modes 13h and 03h, the
// memory they leave, the default palettes; modes it does not know.
#include <array>

#include <gtest/gtest.h>

#include "pc/bios/palettes.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "pc/vga/vga.h"
#include "tests/pc/machine_access.h"

namespace {

using pc_test::ReadAttribute;
using pc_test::ReadIndexed;
namespace port = pc::port;

// One expected register: which index port reaches it, its index there, and the value the mode set
// must leave. The name serves the failure messages.
struct RegisterValue {
  const char* name;
  uint16_t indexPort;  // 3C0h: attribute
  uint8_t index;
  uint8_t value;
};

// The attribute controller takes index and data through one port, so it needs a reader of its own;
// the other groups have an index port with a data port beside it.
uint8_t ReadRegister(pc::Machine& machine, const RegisterValue& r) {
  return r.indexPort == port::AttributeIndexData ? ReadAttribute(machine, r.index)
                                                 : ReadIndexed(machine, r.indexPort, r.index);
}

// Maximum Scan Line holds the repeat count less one in its low five bits: 41h shows each row on
// two scan lines, which turns 200 rows into 400. Vertical Display End 8Fh is the low byte of 18Fh,
// the last of those 400 lines counted from 0.
const RegisterValue Mode13hValues[] = {
    {"Map Mask", port::SequencerIndex, 0x02, 0x0F},
    {"Memory Mode", port::SequencerIndex, 0x04, 0x0E},
    {"Clocking Mode", port::SequencerIndex, 0x01, 0x01},
    {"Read Map Select", port::GraphicsIndex, 0x04, 0x00},
    {"Graphics Mode", port::GraphicsIndex, 0x05, 0x40},
    {"Miscellaneous", port::GraphicsIndex, 0x06, 0x05},
    {"Bit Mask", port::GraphicsIndex, 0x08, 0xFF},
    {"Horizontal Total", port::CrtcIndex, 0x00, 0x5F},
    {"Vertical Total", port::CrtcIndex, 0x06, 0xBF},
    {"Maximum Scan Line", port::CrtcIndex, 0x09, 0x41},
    {"Start Address High", port::CrtcIndex, 0x0C, 0x00},
    {"Start Address Low", port::CrtcIndex, 0x0D, 0x00},
    {"Vertical Retrace Start", port::CrtcIndex, 0x10, 0x9C},
    {"Vertical Display End", port::CrtcIndex, 0x12, 0x8F},
    {"Offset", port::CrtcIndex, 0x13, 0x28},
    {"Underline Location", port::CrtcIndex, 0x14, 0x40},
    {"Mode Control", port::CrtcIndex, 0x17, 0xA3},
    {"Attribute Mode Control", port::AttributeIndexData, 0x10, 0x41},
    {"Horizontal Pixel Panning", port::AttributeIndexData, 0x13, 0x00},
    {"Palette 0Fh", port::AttributeIndexData, 0x0F, 0x0F},
};

const RegisterValue Mode03hValues[] = {
    {"Map Mask", port::SequencerIndex, 0x02, 0x03},
    {"Memory Mode", port::SequencerIndex, 0x04, 0x02},
    {"Graphics Mode", port::GraphicsIndex, 0x05, 0x10},
    {"Miscellaneous", port::GraphicsIndex, 0x06, 0x0E},
    {"Maximum Scan Line", port::CrtcIndex, 0x09, 0x4F},
    {"Cursor Start", port::CrtcIndex, 0x0A, 0x0D},
    {"Cursor End", port::CrtcIndex, 0x0B, 0x0E},
    {"Cursor Location High", port::CrtcIndex, 0x0E, 0x00},
    {"Cursor Location Low", port::CrtcIndex, 0x0F, 0x00},
    {"Offset", port::CrtcIndex, 0x13, 0x28},
    {"Underline Location", port::CrtcIndex, 0x14, 0x1F},
    {"Mode Control", port::CrtcIndex, 0x17, 0xA3},
    {"Attribute Mode Control", port::AttributeIndexData, 0x10, 0x0C},
    {"Horizontal Pixel Panning", port::AttributeIndexData, 0x13, 0x08},
    {"Palette 06h", port::AttributeIndexData, 0x06, 0x14},
    {"Palette 08h", port::AttributeIndexData, 0x08, 0x38},
};

// Something of every group changed, so that the mode set must restore it.
void Disturb(pc::Machine& machine) {
  pc_test::EnterUnchainedRegisters(machine);
  // The values written from here on differ from what either mode table expects, so a register that
  // the mode set skips keeps a wrong value and fails its check.
  pc_test::WriteIndexed(machine, port::CrtcIndex, 0x0C, 0x12);
  pc_test::WriteAttribute(machine, 0x13, 0x06);
  pc_test::WriteAttribute(machine, 0x10, 0x00);
  pc_test::WriteIndexed(machine, port::GraphicsIndex, 0x04, 0x02);
  // One component of the three that make up a DAC entry is written, so the palette load that
  // follows meets a sequence left partway through entry 0.
  machine.OutByte(port::DacWriteIndex, 0);
  machine.OutByte(port::DacData, 0x11);
}

TEST(SetVideoMode, Mode13hLeavesTheStandardRegisterValues) {
  pc::Machine machine;
  Disturb(machine);
  machine.SetVideoMode(0x13);
  for (const RegisterValue& r : Mode13hValues) {
    EXPECT_EQ(ReadRegister(machine, r), r.value) << "mode 13h " << r.name;
  }
  // Miscellaneous Output has no index, so it cannot stand in the table and is read through a port
  // of its own.
  EXPECT_EQ(machine.InByte(port::MiscOutputRead), 0x63);
  EXPECT_TRUE(machine.vga().attribute.DisplayEnabled());
}

TEST(SetVideoMode, Mode03hLeavesTheStandardRegisterValues) {
  pc::Machine machine;
  Disturb(machine);
  machine.SetVideoMode(0x03);
  for (const RegisterValue& r : Mode03hValues) {
    EXPECT_EQ(ReadRegister(machine, r), r.value) << "mode 03h " << r.name;
  }
  // Differs from the 63h of mode 13h in the clock select alone: text lines are 720 dots wide and
  // need the faster dot clock.
  EXPECT_EQ(machine.InByte(port::MiscOutputRead), 0x67);
}

TEST(SetVideoMode, Mode13hClearsMemoryAndLoadsTheDefaultPalette) {
  pc::Machine machine;
  Disturb(machine);
  // All planes are filled with a non-zero byte, so cleared memory can only come from the mode set.
  machine.vga().memory.cells.fill(0x77);
  machine.SetVideoMode(0x13);
  // Compares the whole of video memory with a freshly constructed one, beyond the 64000 bytes that
  // the mode displays.
  EXPECT_TRUE(machine.vga().memory == pc::VideoMemory{});
  pc::Frame frame;
  machine.ComposeNow(frame);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Mode13h);
  EXPECT_EQ(frame.dac, pc::DefaultGraphicsPalette);
}

TEST(SetVideoMode, TopBitKeepsMemory) {
  pc::Machine machine;
  machine.SetVideoMode(0x13);
  machine.WriteByte(0xA000, 1234, 56);
  // 93h is 13h with bit 7 set: the same mode, but with the clearing of memory left out. The byte
  // written before must survive while Memory Mode reads as mode 13h has it.
  machine.SetVideoMode(0x93);
  EXPECT_EQ(machine.ReadByte(0xA000, 1234), 56);
  EXPECT_EQ(ReadIndexed(machine, port::SequencerIndex, 0x04), 0x0E);
}

TEST(SetVideoMode, Mode03hFillsTextMemoryWithGreySpacesAndHomesTheCursor) {
  pc::Machine machine;
  // A character and a line feed move the BIOS cursor away from the top left corner, so that homing
  // it has a visible effect at the end of the test.
  machine.WriteCharacter('x');
  machine.WriteCharacter(0x0A);
  machine.SetVideoMode(0x13);
  // Leaves 55h all over the graphics screen, so the spaces found below are not left over from an
  // earlier text mode.
  machine.FillBytes(0xA000, 0, 0x55, 64000);
  machine.SetVideoMode(0x03);
  // Goes through the whole 32 KB window at B800h, 16384 cells, though one screen of 80 by 25 takes
  // just 4000 bytes. In a cell the character comes first, 20h for a space, then the attribute, 07h
  // for grey on black.
  for (uint16_t cell = 0; cell < 0x8000; cell += 2) {
    ASSERT_EQ(machine.ReadByte(0xB800, cell), 0x20) << "cell byte " << cell;
    ASSERT_EQ(machine.ReadByte(0xB800, static_cast<uint16_t>(cell + 1)), 0x07) << "cell byte " << cell;
  }
  pc::Frame frame;
  machine.ComposeNow(frame);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Text03h);
  EXPECT_EQ(frame.cursorRow, 0);
  EXPECT_EQ(frame.cursorColumn, 0);
  EXPECT_TRUE(frame.cursorVisible);
  EXPECT_EQ(frame.dac, pc::DefaultTextPalette);
  // The cursor in the frame comes from the display hardware, while the BIOS keeps a position of
  // its own for writing characters. The letter lands in byte 0 only if that position was reset as
  // well.
  machine.WriteCharacter('y');
  EXPECT_EQ(machine.ReadByte(0xB800, 0), 'y') << "the BIOS cursor went home too";
}

TEST(SetVideoMode, UnknownModesReportOtherAndLeaveTheRegisters) {
  pc::Machine machine;
  // Starts from registers that belong to no standard mode, so a fallback to mode 13h or 03h would
  // show as a difference.
  Disturb(machine);
  // A copy of the whole VGA state, which lets one comparison cover registers, memory and palette
  // together.
  pc::Vga before = machine.vga();
  machine.SetVideoMode(0x12);
  // Time passes during the service, and a retrace latches the start address Disturb changed. That
  // one field is taken over from the machine, so the comparison is about what the service itself
  // wrote.
  before.crtc.latchedStartAddress = machine.vga().crtc.latchedStartAddress;  // retraces went by
  EXPECT_TRUE(machine.vga() == before);
  pc::Frame frame;
  machine.ComposeNow(frame);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Other);
  // A known mode set afterwards must bring the frame back from Other, so the unknown mode leaves
  // no lasting mark.
  machine.SetVideoMode(0x13);
  machine.ComposeNow(frame);
  EXPECT_EQ(frame.mode, pc::DisplayMode::Mode13h);
}

// A DAC entry with its expected components, which are six bits wide and range from 0 to 63.
struct Colour {
  int entry;
  uint8_t red, green, blue;
};

TEST(DefaultPalettes, StandardLayoutWithWhiteAt255) {
  // Samples rather than the full table: the first sixteen colours, both ends of the grey ramp at
  // 16 and 31, points around the hue circle from 32, the first entries of darker groups, and the
  // black tail from 248 that ends in white at 255.
  const Colour graphics[] = {
      {0, 0, 0, 0},       {1, 0, 0, 42},      {6, 42, 21, 0},    {7, 42, 42, 42},   {8, 21, 21, 21},
      {15, 63, 63, 63},   {16, 0, 0, 0},      {31, 63, 63, 63},  {32, 0, 0, 63},    {36, 63, 0, 63},
      {40, 63, 0, 0},     {44, 63, 63, 0},    {48, 0, 63, 0},    {52, 0, 63, 63},   {56, 31, 31, 63},
      {104, 0, 0, 28},    {176, 0, 0, 16},    {247, 11, 13, 16}, {248, 0, 0, 0},    {254, 0, 0, 0},
      {255, 63, 63, 63},
  };
  for (const Colour& c : graphics) {
    // Entries are packed three bytes apiece, so entry 255 starts at byte 765, the last three of
    // the 768.
    const uint8_t* rgb = &pc::DefaultGraphicsPalette[3 * c.entry];
    EXPECT_EQ((std::array<uint8_t, 3>{rgb[0], rgb[1], rgb[2]}), (std::array<uint8_t, 3>{c.red, c.green, c.blue}))
        << "entry " << c.entry;
  }
  // The grey ramp rises.
  for (int grey = 17; grey < 32; ++grey) {
    // Comparing red is enough to see the ramp rise. The loop starts at 17 because entry 16 is the
    // black that the ramp begins with.
    EXPECT_GT(pc::DefaultGraphicsPalette[3 * grey], pc::DefaultGraphicsPalette[3 * (grey - 1)]);
  }
  // A component above 63 would not fit the six bits of the DAC; this would catch a table given in
  // 8-bit values.
  for (uint8_t component : pc::DefaultGraphicsPalette) {
    ASSERT_LE(component, 63);
  }
}

TEST(DefaultPalettes, TextPaletteShowsTheSixteenColoursThroughTheAttributePalette) {
  // Attribute colour -> palette register (mode 03h) -> DAC entry.
  const Colour text[] = {
      {0x00, 0, 0, 0}, {0x01, 0, 0, 42}, {0x14, 42, 21, 0}, {0x07, 42, 42, 42},
      {0x38, 21, 21, 21}, {0x39, 21, 21, 63}, {0x3E, 63, 63, 21}, {0x3F, 63, 63, 63},
  };
  for (const Colour& c : text) {
    // The entry is the DAC index that the palette register yields, not the text colour. Colour 6
    // goes through register value 14h to entry 20, at byte 60, and gives brown: 42, 21, 0.
    const uint8_t* rgb = &pc::DefaultTextPalette[3 * c.entry];
    EXPECT_EQ((std::array<uint8_t, 3>{rgb[0], rgb[1], rgb[2]}), (std::array<uint8_t, 3>{c.red, c.green, c.blue}))
        << "entry " << c.entry;
  }
}

}  // namespace

namespace {

// Video service 10h function 03h: BL bit 0 is the Attribute Controller's
// blink enable (Mode Control, index 10h, bit 3); nothing else changes, and
// the next write to 3C0h is an index again.
TEST(SetBlinkEnable, TurnsModeControlBitThreeOffAndOn) {
  pc::Machine machine;
  machine.SetVideoMode(0x03);
  ASSERT_EQ(ReadAttribute(machine, 0x10), 0x0C) << "mode 03h blinks";
  pc::Frame frame;
  machine.ComposeNow(frame);
  EXPECT_TRUE(frame.textBlink);

  // 33h is index 13h with bit 5 set, which keeps the display on. Port 3C0h takes index and data in
  // turn, so after this single write a service that did not reset the flip-flop would have its
  // index taken as data.
  machine.OutByte(port::AttributeIndexData, 0x33);  // leave the flip-flop at data
  const pc::Dots before = machine.Now();
  machine.SetBlinkEnable(0x00);
  EXPECT_GT(machine.Now(), before) << "the service costs time";
  // Writing an index and its value straight away tests the flip-flop after the service. Were it
  // still at data, 31h would be stored as a value and the 00h after it taken as an index.
  machine.OutByte(port::AttributeIndexData, 0x31);  // an index: Overscan Colour, display on
  machine.OutByte(port::AttributeIndexData, 0x00);
  // Bit 3 alone is cleared: 0Ch becomes 04h, and bit 2 must stay as the mode set left it.
  EXPECT_EQ(ReadAttribute(machine, 0x10), 0x04);
  machine.ComposeNow(frame);
  EXPECT_FALSE(frame.textBlink);
  EXPECT_EQ(frame.textColours, (std::array<uint8_t, 16>{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39,
                                                         0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}))
      << "the palette registers stay";

  machine.SetBlinkEnable(0xFF);  // only bit 0 counts
  EXPECT_EQ(ReadAttribute(machine, 0x10), 0x0C);
  // Non-zero, yet bit 0 is clear, so blinking goes off; a service that tested the whole byte would
  // turn it on.
  machine.SetBlinkEnable(0x02);
  EXPECT_EQ(ReadAttribute(machine, 0x10), 0x04);
  machine.SetVideoMode(0x03);
  EXPECT_EQ(ReadAttribute(machine, 0x10), 0x0C) << "a mode set blinks again";
}

}  // namespace
