// Port decoding and the semantics of each register group.
#include <array>

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/vga/ports.h"
#include "pc/vga/vga.h"
#include "tests/pc/machine_access.h"

namespace {

using pc_test::ReadIndexed;
using pc_test::WriteIndexed;
namespace port = pc::port;

// The tests take a group's data port to be the one just above indexPort, so a case names only one
// port.
struct IndexedCase {
  const char* name;
  uint16_t indexPort;
  uint8_t index;
  uint8_t value;
};

// Every index lies inside its group, because AWriteChangesOnlyTheIndexedRegister uses it to
// subscript the register array directly. The CRTC cases start at 0Ch, clear of registers 00h to
// 07h, which the lock in 11h covers.
const IndexedCase IndexedCases[] = {
    {"Map Mask", port::SequencerIndex, 0x02, 0x04},
    {"Memory Mode", port::SequencerIndex, 0x04, 0x06},
    {"Read Map Select", port::GraphicsIndex, 0x04, 0x03},
    {"Graphics Mode", port::GraphicsIndex, 0x05, 0x50},
    {"Bit Mask", port::GraphicsIndex, 0x08, 0x81},
    {"Start Address High", port::CrtcIndex, 0x0C, 0x2C},
    {"Start Address Low", port::CrtcIndex, 0x0D, 0x10},
    {"Offset", port::CrtcIndex, 0x13, 0x50},
    {"Line Compare", port::CrtcIndex, 0x18, 0x7F},
};

TEST(IndexedRegisters, ByteAndWordWritesReadBackThroughTheDataPort) {
  for (const IndexedCase& c : IndexedCases) {
    pc::Machine byteMachine;
    byteMachine.OutByte(c.indexPort, c.index);
    byteMachine.OutByte(static_cast<uint16_t>(c.indexPort + 1), c.value);
    EXPECT_EQ(ReadIndexed(byteMachine, c.indexPort, c.index), c.value) << c.name << " by bytes";

    // A second machine, so that a value left by the byte writes can't make the word write look
    // right.
    pc::Machine wordMachine;
    WriteIndexed(wordMachine, c.indexPort, c.index, c.value);
    // The low byte went to the index port, the high byte to the data port.
    EXPECT_EQ(wordMachine.InByte(c.indexPort), c.index) << c.name;
    // Read without selecting the register again, so this also shows that the index half of the
    // word is in force when its data half lands.
    EXPECT_EQ(wordMachine.InByte(static_cast<uint16_t>(c.indexPort + 1)), c.value) << c.name << " by word";
  }
}

TEST(IndexedRegisters, AWriteChangesOnlyTheIndexedRegister) {
  for (const IndexedCase& c : IndexedCases) {
    pc::Machine machine;
    // A copy of the whole adapter state. The expected state is this copy with two fields patched,
    // so a stray change to anything the comparison covers makes the test fail.
    pc::Vga before = machine.vga();
    WriteIndexed(machine, c.indexPort, c.index, c.value);
    pc::Vga expected = before;
    // The index register is patched as well as the value, since the write leaves its index
    // selected. The default branch is the CRTC, the only other port in the table.
    switch (c.indexPort) {
      case port::SequencerIndex:
        expected.sequencer.registers.index = c.index;
        expected.sequencer.registers.values[c.index] = c.value;
        break;
      case port::GraphicsIndex:
        expected.graphics.registers.index = c.index;
        expected.graphics.registers.values[c.index] = c.value;
        break;
      default:
        expected.crtc.registers.index = c.index;
        expected.crtc.registers.values[c.index] = c.value;
        break;
    }
    EXPECT_TRUE(machine.vga() == expected) << c.name;
  }
}

TEST(IndexedRegisters, IndicesPastTheLastRegisterReadFFAndIgnoreWrites) {
  // Each index is one past the last valid one: 04h for the Sequencer, 08h for the Graphics
  // Controller and 18h for the CRTC.
  const std::array<std::pair<uint16_t, uint8_t>, 3> beyond{{
      {port::SequencerIndex, 0x05},
      {port::GraphicsIndex, 0x09},
      {port::CrtcIndex, 0x19},
  }};
  for (auto [indexPort, index] : beyond) {
    pc::Machine machine;
    WriteIndexed(machine, indexPort, index, 0x12);
    // Selecting an index past the end still changes the index register, so a fresh machine would
    // not compare equal. The reference machine therefore gets the same index but no data.
    pc::Machine indexOnly;
    indexOnly.OutByte(indexPort, index);
    EXPECT_TRUE(machine.vga() == indexOnly.vga()) << "a write past the end changed something at " << std::hex << indexPort;
    EXPECT_EQ(ReadIndexed(machine, indexPort, index), 0xFF) << std::hex << indexPort;
  }
}

TEST(Crtc, TimingRegistersLockedByVerticalRetraceEndBit7) {
  pc::Machine machine;
  WriteIndexed(machine, port::CrtcIndex, 0x11, 0x8E);  // locked
  WriteIndexed(machine, port::CrtcIndex, 0x00, 0x12);
  WriteIndexed(machine, port::CrtcIndex, 0x06, 0x34);
  // Writing 00h clears bit 4 and leaves the four low bits as they were, which gives 0Fh below.
  // Without the lock the register would read 00h.
  WriteIndexed(machine, port::CrtcIndex, 0x07, 0x00);  // only bit 4 goes through
  // 5Fh here and BFh for register 06h are the values a fresh machine starts with, so the locked
  // writes of 12h and 34h left no trace.
  EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x00), 0x5F);
  EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x06), 0xBF);
  EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x07), 0x0F);
  WriteIndexed(machine, port::CrtcIndex, 0x13, 0x50);  // past 07h: not locked
  EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x13), 0x50);

  // Only bit 7 differs from 8Eh. Register 11h lies outside the locked range, or the lock could
  // never be released.
  WriteIndexed(machine, port::CrtcIndex, 0x11, 0x0E);  // unlocked
  WriteIndexed(machine, port::CrtcIndex, 0x00, 0x12);
  EXPECT_EQ(ReadIndexed(machine, port::CrtcIndex, 0x00), 0x12);
}

TEST(AttributeController, FlipFlopAlternatesIndexAndDataAndReadsBackAt3C1) {
  pc::Machine machine;
  // The read puts the flip-flop in its index state, so that the next write to 3C0h is taken as an
  // index.
  machine.InByte(port::InputStatus1);
  machine.OutByte(port::AttributeIndexData, 0x33);  // index 13h, display on
  EXPECT_EQ(machine.InByte(port::AttributeIndexData), 0x33);
  machine.OutByte(port::AttributeIndexData, 0x06);  // data
  EXPECT_EQ(machine.InByte(port::AttributeDataRead), 0x06);
  machine.OutByte(port::AttributeIndexData, 0x31);  // an index again: 11h
  machine.OutByte(port::AttributeIndexData, 0x09);
  EXPECT_EQ(machine.InByte(port::AttributeDataRead), 0x09);
  // Reading 3C1h moves nothing: the next write is still an index.
  machine.OutByte(port::AttributeIndexData, 0x33);
  // Getting 06h back means that 33h was taken as an index and selected 13h. Had the read of 3C1h
  // toggled the flip-flop, 33h would have landed in register 11h as data.
  EXPECT_EQ(machine.InByte(port::AttributeDataRead), 0x06);
  EXPECT_EQ(machine.vga().attribute.values[0x11], 0x09);
  EXPECT_EQ(machine.vga().attribute.values[0x13], 0x06);
}

TEST(AttributeController, ReadingInputStatus1ResetsTheFlipFlopToIndex) {
  pc::Machine machine;
  machine.InByte(port::InputStatus1);
  machine.OutByte(port::AttributeIndexData, 0x33);  // index; a data byte is due
  // Without this reset 31h would be stored in register 13h as data, and 05h would then be taken as
  // an index.
  machine.InByte(port::InputStatus1);
  machine.OutByte(port::AttributeIndexData, 0x31);  // an index after the reset
  machine.OutByte(port::AttributeIndexData, 0x05);
  EXPECT_EQ(machine.vga().attribute.values[0x11], 0x05);
  EXPECT_EQ(machine.vga().attribute.values[0x13], 0x08) << "panning of mode 03h untouched";
}

TEST(AttributeController, IndexKeepsThePaletteAddressSourceBit) {
  pc::Machine machine;
  machine.InByte(port::InputStatus1);
  // 13h and 33h select the same register and differ only in bit 5, the display bit.
  machine.OutByte(port::AttributeIndexData, 0x13);  // display off
  EXPECT_FALSE(machine.vga().attribute.DisplayEnabled());
  // The data byte completes the pair, so the 33h that follows is an index. It turns the display on
  // and leaves the 02h stored here alone.
  machine.OutByte(port::AttributeIndexData, 0x02);
  machine.OutByte(port::AttributeIndexData, 0x33);
  EXPECT_TRUE(machine.vga().attribute.DisplayEnabled());
  EXPECT_EQ(machine.vga().attribute.values[0x13], 0x02);
}

TEST(Dac, WriteIndexAdvancesAfterEveryThirdByteKeepingSixBits) {
  pc::Machine machine;
  // Starting at 254 makes the seven bytes cross the end of the 256 entries: three fill entry 254,
  // three fill 255, and the last becomes the red of entry 0.
  machine.OutByte(port::DacWriteIndex, 254);
  const std::array<uint8_t, 7> bytes{0x3F, 0x40, 0xC1, 1, 2, 3, 0x2A};
  machine.OutString(port::DacData, bytes.data(), bytes.size());
  const pc::Dac& dac = machine.vga().dac;
  EXPECT_EQ(dac.entries[3 * 254], 0x3F);
  // 40h has only bit 6 set, so its low six bits are 0. C1h keeps its low six bits as 01h.
  EXPECT_EQ(dac.entries[3 * 254 + 1], 0x00);
  EXPECT_EQ(dac.entries[3 * 254 + 2], 0x01);
  EXPECT_EQ(dac.entries[3 * 255], 1);
  EXPECT_EQ(dac.entries[3 * 255 + 2], 3);
  // The index wrapped to entry 0, whose red is pending until its blue.
  EXPECT_EQ(machine.InByte(port::DacWriteIndex), 0);
  EXPECT_EQ(dac.entries[0], 0);
  // Green and blue complete the triple, and only then does the 2Ah held since the string write
  // reach entry 0.
  machine.OutByte(port::DacData, 4);
  machine.OutByte(port::DacData, 5);
  EXPECT_EQ(dac.entries[0], 0x2A);
  EXPECT_EQ(dac.entries[2], 5);
}

TEST(Dac, ReadIndexReadsBackEntriesInOrder) {
  pc::Machine machine;
  machine.OutByte(port::DacWriteIndex, 10);
  const std::array<uint8_t, 6> bytes{11, 12, 13, 21, 22, 23};
  machine.OutString(port::DacData, bytes.data(), bytes.size());
  machine.OutByte(port::DacReadIndex, 10);
  // Reading this port gives the direction in which the DAC was last set up, not the index written
  // to it.
  EXPECT_EQ(machine.InByte(port::DacReadIndex), pc::Dac::StateRead);
  std::array<uint8_t, 6> read{};
  for (uint8_t& component : read) {
    component = machine.InByte(port::DacData);
  }
  // Six reads after one index write cover entries 10 and 11, so the read index must advance by
  // itself after each third byte.
  EXPECT_EQ(read, bytes);
  machine.OutByte(port::DacWriteIndex, 0);
  EXPECT_EQ(machine.InByte(port::DacReadIndex), pc::Dac::StateWrite);
}

TEST(Dac, WritingTheIndexRestartsAnEntry) {
  pc::Machine machine;
  machine.OutByte(port::DacWriteIndex, 3);
  machine.OutByte(port::DacData, 30);
  // The new index drops the pending red of entry 3. Otherwise 40 would be taken as its green
  // instead of the red of entry 7.
  machine.OutByte(port::DacWriteIndex, 7);
  const std::array<uint8_t, 3> bytes{40, 41, 42};
  machine.OutString(port::DacData, bytes.data(), bytes.size());
  EXPECT_EQ(machine.vga().dac.entries[3 * 7], 40);
  EXPECT_EQ(machine.vga().dac.entries[3 * 7 + 2], 42);
  EXPECT_NE(machine.vga().dac.entries[3 * 3], 30) << "a partial entry is never committed";
}

TEST(Dac, PelMaskReadsBack) {
  pc::Machine machine;
  EXPECT_EQ(machine.InByte(port::DacPelMask), 0xFF);
  machine.OutByte(port::DacPelMask, 0x0F);
  EXPECT_EQ(machine.InByte(port::DacPelMask), 0x0F);
}

TEST(MiscOutput, WrittenAt3C2ReadAt3CC) {
  pc::Machine machine;
  EXPECT_EQ(machine.InByte(port::MiscOutputRead), 0x67);  // mode 03h
  // 63h differs from 67h in bit 2 alone.
  machine.OutByte(port::MiscOutputWrite, 0x63);
  EXPECT_EQ(machine.InByte(port::MiscOutputRead), 0x63);
}

TEST(UnknownPorts, ReadFFAndIgnoreWrites) {
  const uint16_t ports[] = {0x0000, 0x0060, 0x03B4, 0x03BA, 0x03C3, 0x03CB, 0x03D0, 0x03DB, 0x03DF, 0xFFFF};
  for (uint16_t number : ports) {
    pc::Machine machine;
    // Each port gets its own fresh machine, so an effect is reported against the port that caused
    // it.
    pc::Vga before = machine.vga();
    machine.OutByte(number, 0x00);
    machine.OutByte(number, 0x12);
    EXPECT_TRUE(machine.vga() == before) << "write to " << std::hex << number;
    EXPECT_EQ(machine.InByte(number), 0xFF) << std::hex << number;
  }
}

TEST(UnknownPorts, AWordToAnUnknownPairChangesNothing) {
  pc::Machine machine;
  pc::Vga before = machine.vga();
  machine.OutWord(0x3D0, 0x1234);
  machine.OutWord(0xFFFF, 0x1234);  // the high byte wraps to port 0
  EXPECT_TRUE(machine.vga() == before);
}

TEST(UnknownPorts, WriteOnlyAndReadOnlyPortsIgnoreTheOtherDirection) {
  pc::Machine machine;
  pc::Vga before = machine.vga();
  machine.OutByte(port::AttributeDataRead, 0x12);
  machine.OutByte(port::MiscOutputRead, 0x12);
  machine.OutByte(port::InputStatus1, 0x12);
  EXPECT_TRUE(machine.vga() == before);
  // The register written here reads back at 3CCh, so a read of 3C2h gives FFh and not the stored
  // 67h.
  EXPECT_EQ(machine.InByte(port::MiscOutputWrite), 0xFF);
}

}  // namespace
