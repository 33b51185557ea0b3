// program/video/pc.h reaching the current machine; Machine::Run and its endings.
#include <stdexcept>

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/keyboard.h"
#include "pc/services.h"
#include "pc/vga/vga.h"
#include "program/video/pc.h"

namespace {

TEST(ScopedMachine, ServicesReachTheBoundMachineAndTheOuterOneComesBack) {
  pc::Machine outer;
  pc::Machine inner;
  {
    // Bindings nest: the inner one hides this one for its own scope, and its end brings the outer
    // machine back.
    pc::ScopedMachine bindOuter(outer);
    pc::SetVideoMode(0x13);
    {
      pc::ScopedMachine bindInner(inner);
      EXPECT_EQ(&pc::CurrentMachine(), &inner);
      pc::WriteByte(0xB800, 0, 'i');
    }
    EXPECT_EQ(&pc::CurrentMachine(), &outer);
    pc::WriteByte(0xA000, 5, 9);
  }
  // With both scopes closed no machine is bound, and asking for one throws.
  EXPECT_THROW(pc::CurrentMachine(), std::logic_error);
  EXPECT_EQ(inner.ReadByte(0xB800, 0), 'i');
  EXPECT_EQ(outer.ReadByte(0xA000, 5), 9);
  EXPECT_EQ(outer.ReadByte(0xB800, 0), 0xFF) << "outer is in mode 13h: no text window";
}

TEST(ScopedMachine, EveryServiceForwards) {
  pc::Machine machine;
  pc::ScopedMachine bind(machine);
  pc::SetVideoMode(0x13);
  // Index 04h gets 06h, which turns chain 4 off. The next word sets the map mask to plane 0 alone,
  // so the writes below use plain plane offsets.
  pc::OutWord(0x3C4, 0x0604);
  pc::OutWord(0x3C4, 0x0102);
  // The low byte goes first, so offsets 10 and 11 get 1 and 2. The next three calls carry on with
  // 3, 4 and 5, which the loop checks as offset - 9.
  pc::WriteWord(0xA000, 10, 0x0201);
  pc::FillBytes(0xA000, 12, 3, 1);
  const uint8_t bytes[] = {4};
  pc::CopyBytes(0xA000, 13, bytes, 1);
  pc::SetFarSegment(0xA000);
  pc::WriteFarByte(14, 5);
  // 0FFFh + F011h is 10010h, which wraps to 0010h within the segment.
  pc::WriteFarPairAt(0x0FFF, 0xF011, 6, 7);  // 0010h and 0011h
  pc::OutByte(0x3CE, 0x04);
  pc::OutByte(0x3CF, 0x00);
  EXPECT_EQ(pc::InByte(0x3CF), 0x00);
  for (uint16_t offset = 10; offset < 15; ++offset) {
    EXPECT_EQ(pc::ReadByte(0xA000, offset), offset - 9);
  }
  EXPECT_EQ(pc::ReadByte(0xA000, 0x0010), 6);
  EXPECT_EQ(pc::ReadByte(0xA000, 0x0011), 7);
  pc::OutByte(0x3C8, 0);
  const uint8_t rgb[] = {1, 2, 3};
  pc::OutString(0x3C9, rgb, 3);
  EXPECT_EQ(machine.vga().dac.entries[2], 3);
  pc::DisableInterrupts();
  EXPECT_FALSE(machine.InterruptsEnabled());
  pc::EnableInterrupts();
  EXPECT_TRUE(machine.InterruptsEnabled());
  pc::FarAddress font = pc::GetFontAddress(0x03);
  EXPECT_EQ(static_cast<uint32_t>(font.segment) << 16 | font.offset, machine.GetFontAddress(0x03));
  machine.keyboard().Push(0x1E61);
  EXPECT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(pc::ReadKey(), 0x1E61);
  pc::SetVideoMode(0x03);
  pc::WriteCharacter('Z');
  EXPECT_EQ(machine.ReadByte(0xB800, 0), 'Z');
  EXPECT_THROW(pc::Terminate(3), pc::ProgramExit);
}

class StopAtFrame : public pc::Observer {
 public:
  void OnFrame(const pc::Frame& frame) override {
    if (frame.number == 2) {
      // The exception unwinds through the running program to Machine::Run, which turns it into the
      // result -1.
      throw pc::Stop{};
    }
  }
};

TEST(Run, ReturnsTheExitCodeOrMinusOneWhenStoppedAndUnbindsAfterwards) {
  pc::Machine machine;
  EXPECT_EQ(machine.Run([] { pc::Terminate(42); }), 42);
  EXPECT_THROW(pc::CurrentMachine(), std::logic_error);

  StopAtFrame stop;
  machine.SetObserver(&stop);
  // The program never returns by itself. It ends only because reading 3DAh moves the machine's
  // time on until frame 2 is delivered.
  EXPECT_EQ(machine.Run([] {
              for (;;) {
                pc::InByte(0x3DA);
              }
            }),
            -1);
  machine.SetObserver(nullptr);
  EXPECT_EQ(machine.RetraceStarts(), 2u);
  EXPECT_THROW(pc::CurrentMachine(), std::logic_error);

  EXPECT_EQ(machine.Run([] {}), 0) << "a program that returns";
  // An exception other than the two endings passes through Run to the caller, and the machine is
  // still unbound on the way out.
  EXPECT_THROW(machine.Run([] { throw std::runtime_error("other"); }), std::runtime_error);
  EXPECT_THROW(pc::CurrentMachine(), std::logic_error);
}

TEST(Run, TheProgramSeesThisMachine) {
  pc::Machine machine;
  machine.Run([] {
    pc::SetVideoMode(0x13);
    pc::WriteByte(0xA000, 0, 0xEE);
    pc::Terminate(0);
  });
  // What the program wrote stays in the machine after Run has ended.
  EXPECT_EQ(machine.ReadByte(0xA000, 0), 0xEE);
}

}  // namespace
