// PCCHECK.COM: checks dos/'s pc.h on the machine it runs on and reports
// through DOS service 02h, one line per check: "ok NAME" or "FAIL NAME".
// Expects a space-bar keystroke waiting (STUFFKEY.COM) and ends with exit
// code 42, so that the caller also sees Terminate's code.
#include "dos/com_main.h"
#include "program/video/pc.h"

namespace {

constexpr uint16_t GraphicsSegment = 0xA000;
constexpr uint16_t SequencerIndex = 0x3C4;
constexpr uint16_t SequencerData = 0x3C5;
constexpr uint16_t DacReadIndex = 0x3C7;
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
constexpr uint8_t MapMask = 0x02;
constexpr uint16_t SpaceKey = 0x3920;
constexpr uint8_t ExitCode = 42;

void Write(const char* text) {
  for (; *text != 0; ++text) {
    pc::WriteCharacter(static_cast<uint8_t>(*text));
  }
}

void Report(const char* name, bool passed) {
  Write(passed ? "ok " : "FAIL ");
  Write(name);
  Write("\r\n");
}

bool InterruptsEnabled() {
  uint32_t flags;
  asm volatile("pushfl\n\tpopl %0" : "=r"(flags));
  return (flags & 0x200) != 0;
}

// The two bytes at offset and offset + 1 (wrapped) of the graphics window.
bool PairIs(uint16_t offset, uint8_t first, uint8_t second) {
  return pc::ReadByte(GraphicsSegment, offset) == first &&
         pc::ReadByte(GraphicsSegment, static_cast<uint16_t>(offset + 1)) == second;
}

bool BytesEqual(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    if (pc::ReadByte(segment, static_cast<uint16_t>(offset + i)) != value) {
      return false;
    }
  }
  return true;
}

void CheckFarMemory() {
  // Mode 13h: the whole A000h segment is plain memory, cleared by the set.
  pc::SetVideoMode(0x13);
  Report("mode 13h clears the window", BytesEqual(GraphicsSegment, 0, 0, 64000));
  // The switch-off's colour 255 shows white, colour 0 black.
  pc::OutByte(DacReadIndex, 255);
  uint8_t red = pc::InByte(DacData), green = pc::InByte(DacData), blue = pc::InByte(DacData);
  pc::OutByte(DacReadIndex, 0);
  uint8_t darkRed = pc::InByte(DacData), darkGreen = pc::InByte(DacData), darkBlue = pc::InByte(DacData);
  Report("mode 13h: DAC entry 255 white, entry 0 black",
         red == 63 && green == 63 && blue == 63 && darkRed == 0 && darkGreen == 0 && darkBlue == 0);

  pc::WriteByte(GraphicsSegment, 321, 0x5A);
  Report("byte write and read", pc::ReadByte(GraphicsSegment, 321) == 0x5A &&
                                    pc::ReadByte(GraphicsSegment, 320) == 0 &&
                                    pc::ReadByte(GraphicsSegment, 322) == 0);

  pc::WriteWord(GraphicsSegment, 1000, 0x1234);
  Report("word write: low byte first", pc::ReadByte(GraphicsSegment, 1000) == 0x34 &&
                                           pc::ReadByte(GraphicsSegment, 1001) == 0x12);

  pc::FillBytes(GraphicsSegment, 2000, 0x77, 300);
  Report("fill covers exactly count bytes", BytesEqual(GraphicsSegment, 2000, 0x77, 300) &&
                                                pc::ReadByte(GraphicsSegment, 1999) == 0 &&
                                                pc::ReadByte(GraphicsSegment, 2300) == 0);

  // Long fills (four bytes a store) whose counts leave 1, 2 and 3 bytes
  // over, from odd offsets; each ends where its count says.
  bool exact = true;
  for (uint16_t count = 8193; count <= 8195; ++count) {
    uint16_t at = static_cast<uint16_t>(10001 + 9000 * (count - 8193));
    pc::FillBytes(GraphicsSegment, at, 0x5C, count);
    exact = exact && BytesEqual(GraphicsSegment, at, 0x5C, count) &&
            pc::ReadByte(GraphicsSegment, static_cast<uint16_t>(at - 1)) == 0 &&
            pc::ReadByte(GraphicsSegment, static_cast<uint16_t>(at + count)) == 0;
  }
  Report("long fill of a count that is no multiple of four", exact);

  pc::FillBytes(GraphicsSegment, 0xFFF0, 0x33, 0x20);
  Report("fill wraps within the segment", BytesEqual(GraphicsSegment, 0xFFF0, 0x33, 0x10) &&
                                              BytesEqual(GraphicsSegment, 0, 0x33, 0x10) &&
                                              pc::ReadByte(GraphicsSegment, 0x10) == 0);

  static const uint8_t pattern[7] = {1, 2, 3, 250, 251, 252, 9};
  pc::CopyBytes(GraphicsSegment, 3000, pattern, sizeof pattern);
  bool copied = pc::ReadByte(GraphicsSegment, 2999) == 0 &&
                pc::ReadByte(GraphicsSegment, 3007) == 0;
  for (uint16_t i = 0; i < sizeof pattern; ++i) {
    copied = copied && pc::ReadByte(GraphicsSegment, static_cast<uint16_t>(3000 + i)) == pattern[i];
  }
  Report("copy from the program's data", copied);

  // A run of far writes keeps its segment while single accesses go through
  // another one (A100h:0010h is A000h:1010h).
  pc::SetFarSegment(GraphicsSegment);
  pc::WriteFarByte(4000, 0x11);
  pc::WriteByte(0xA100, 0x0010, 0x22);
  uint8_t between = pc::ReadByte(0xA100, 0x0010);
  pc::WriteWord(0xA100, 0x0020, 0x4433);
  pc::WriteFarByte(4001, 0x55);
  pc::WriteFarByte(0xFFFF, 0x66);
  pc::WriteFarPair(4003, 0x77, 0x88);
  Report("far writes in a run keep their segment",
         between == 0x22 && pc::ReadByte(GraphicsSegment, 4000) == 0x11 &&
             pc::ReadByte(GraphicsSegment, 4001) == 0x55 &&
             pc::ReadByte(GraphicsSegment, 4002) == 0 &&
             PairIs(4003, 0x77, 0x88) &&
             pc::ReadByte(GraphicsSegment, 4005) == 0 &&
             pc::ReadByte(GraphicsSegment, 0xFFFF) == 0x66 &&
             pc::ReadByte(GraphicsSegment, 0x1010) == 0x22 &&
             pc::ReadByte(GraphicsSegment, 0x1021) == 0x44);

  // A pair at base + displacement: the displacement in the store itself
  // (constant), past FFFFh and above 7FFFh, and one only known at run time.
  static volatile uint16_t runTimeDisplacement = 0x0141;
  pc::WriteFarPairAt(6000, 1120, 0x91, 0x92);
  pc::WriteFarPairAt(0xFF00, 0x0160, 0x93, 0x94);
  pc::WriteFarPairAt(0x1000, 0x9000, 0x95, 0x96);
  pc::WriteFarPairAt(0xFF00, runTimeDisplacement, 0x97, 0x98);
  Report("pairs at a displacement land at the sum, wrapped",
         PairIs(7120, 0x91, 0x92) && PairIs(0x0060, 0x93, 0x94) && PairIs(0xA000, 0x95, 0x96) &&
             PairIs(0x0041, 0x97, 0x98) && pc::ReadByte(GraphicsSegment, 0xFF00) == 0 &&
             pc::ReadByte(GraphicsSegment, 6000) == 0);
}

void CheckPorts() {
  // The DAC: the write index, a string output of six bytes, read back.
  static const uint8_t colours[6] = {1, 2, 3, 61, 62, 63};
  pc::OutByte(DacWriteIndex, 200);
  pc::OutString(DacData, colours, sizeof colours);
  pc::OutByte(DacReadIndex, 200);
  bool same = true;
  for (uint8_t colour : colours) {
    same = same && pc::InByte(DacData) == colour;
  }
  Report("string output to the DAC", same);

  // A word output: index to 3C4h, value to 3C5h.
  pc::OutWord(SequencerIndex, static_cast<uint16_t>(0x0500 | MapMask));
  pc::OutByte(SequencerIndex, 0);
  pc::OutByte(SequencerIndex, MapMask);
  bool word = (pc::InByte(SequencerData) & 0x0F) == 0x05;
  pc::OutWord(SequencerIndex, static_cast<uint16_t>(0x0F00 | MapMask));
  Report("word output: low byte to the port, high to port + 1", word);

  pc::DisableInterrupts();
  bool masked = !InterruptsEnabled();
  pc::EnableInterrupts();
  Report("interrupts masked and enabled", masked && InterruptsEnabled());
}

void CheckFont() {
  pc::FarAddress font = pc::GetFontAddress(3);
  bool blank = BytesEqual(font.segment, static_cast<uint16_t>(font.offset + 8 * 0x20), 0, 8);
  bool inked = !BytesEqual(font.segment, static_cast<uint16_t>(font.offset + 8 * 'A'), 0, 8);
  Report("8 x 8 font: space blank, A inked", font.segment != 0 && blank && inked);
}

void CheckKeyboard() {
  bool waiting = pc::KeyWaiting() && pc::KeyWaiting();
  Report("key waiting, and it stays queued", waiting);
  Report("read key: scan code and ASCII", pc::ReadKey() == SpaceKey);
  Report("no key after reading it", !pc::KeyWaiting());
}

}  // namespace

extern "C" void ComMain() {
  CheckKeyboard();
  CheckFarMemory();
  CheckPorts();
  CheckFont();
  pc::SetVideoMode(0x03);
  pc::Terminate(ExitCode);
}
