// The VGA BIOS (10h) and keyboard BIOS (16h) services the program uses.
// A BIOS may change registers beyond those it returns in, so every call
// names them as clobbered and keeps BP and ES (which the compiled code
// relies on) on the stack.
//
// The mode 13h set leaves DAC entry 255 white, as the software PC's BIOS
// does: the switch-off draws in colour 255 and uploads no palette, and the
// standard default palette has that entry black, which would hide it.
//
// A mode set lasts at least as long as the reference PC's (dos/reference_time.h):
// 20,000 dots and 10 a byte of the video memory the mode clears.
#include "program/video/pc.h"

#include "dos/reference_time.h"

namespace pc {

namespace {

constexpr uint16_t SetModeService = 0x0000;     // AH = 00h, AL = mode
constexpr uint16_t BlinkService = 0x1003;       // AX = 1003h, BL = 00h / 01h
constexpr uint16_t FontAddressService = 0x1130;  // AH = 11h, AL = 30h, BH = font
// 1002h (ES:DX 17 bytes), 1012h (BX first, CX count, ES:DX table) and 1110h
// (ES:BP table, CX count, DX first, BL block, BH lines) are named in their
// calls below.
constexpr uint16_t KeyStatusService = 0x0100;    // AH = 01h
constexpr uint16_t ReadKeyService = 0x0000;      // AH = 00h

constexpr uint8_t Mode13h = 0x13;
constexpr uint8_t Mode03h = 0x03;
constexpr uint32_t GraphicsWindowBytes = 65536;  // A000h, 64 KiB
constexpr uint32_t TextWindowBytes = 32768;      // B800h, 32 KiB
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
constexpr uint8_t SwitchOffColour = 255;
constexpr uint8_t FullIntensity = 63;  // 6-bit DAC component

// The reference PC's time for a mode set of `mode`, in timer ticks: its
// cost and that of clearing the mode's video memory; 0 for the modes the
// program does not use.
uint16_t ModeSetTicks(uint8_t mode) {
  switch (mode) {
    case Mode13h:
      return TimerTicksOfDots(ReferenceModeSetDots + GraphicsWindowBytes * ReferenceMemoryByteDots);
    case Mode03h:
      return TimerTicksOfDots(ReferenceModeSetDots + TextWindowBytes * ReferenceMemoryByteDots);
    default:
      return 0;
  }
}

}  // namespace

void SetVideoMode(uint8_t mode) {
  ReferenceClock clock;
  clock.Start();
  uint16_t ax = SetModeService | mode;
  asm volatile("pushl %%ebp\n\t"
               "pushw %%es\n\t"
               "int $0x10\n\t"
               "popw %%es\n\t"
               "popl %%ebp"
               : "+a"(ax)
               :
               : "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
  if (mode == Mode13h) {
    OutByte(DacWriteIndex, SwitchOffColour);
    for (uint8_t component = 0; component < 3; ++component) {
      OutByte(DacData, FullIntensity);
    }
  }
  clock.WaitUntil(ModeSetTicks(mode));
}

void SetBlinkEnable(uint8_t blink) {
  uint16_t ax = BlinkService;
  uint16_t bx = blink;
  asm volatile("pushl %%ebp\n\t"
               "pushw %%es\n\t"
               "int $0x10\n\t"
               "popw %%es\n\t"
               "popl %%ebp"
               : "+a"(ax), "+b"(bx)
               :
               : "ecx", "edx", "esi", "edi", "memory", "cc");
}

// The tables lie in the program's own segment, which ES holds already
// (the start-up sets ES = DS, and every service here keeps ES). Registers
// are loaded 16 bits wide inside the call: the compiled code would load
// them 32 bits wide, twice the bytes in the .COM's tight room.
void SetAllPaletteRegisters(const uint8_t* table) {
  asm volatile("movw %w0, %%dx\n\t"
               "movw $0x1002, %%ax\n\t"
               "pushl %%ebp\n\t"
               "pushw %%es\n\t"
               "int $0x10\n\t"
               "popw %%es\n\t"
               "popl %%ebp"
               :
               : "ri"(table)
               : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

void SetBlockOfDacRegisters(uint16_t first, uint16_t count, const uint8_t* table) {
  uint16_t dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(table));
  asm volatile("movw %w0, %%dx\n\t"
               "movw %w1, %%bx\n\t"
               "movw %w2, %%cx\n\t"
               "movw $0x1012, %%ax\n\t"
               "pushl %%ebp\n\t"
               "pushw %%es\n\t"
               "int $0x10\n\t"
               "popw %%es\n\t"
               "popl %%ebp"
               :
               : "g"(dx), "g"(first), "g"(count)
               : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

void LoadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block, uint8_t bytesPerGlyph) {
  uint16_t bp = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(table));
  uint16_t bx = static_cast<uint16_t>(bytesPerGlyph << 8 | block);
  asm volatile("movw %w0, %%si\n\t"
               "movw %w1, %%bx\n\t"
               "movw %w2, %%cx\n\t"
               "movw %w3, %%dx\n\t"
               "movw $0x1110, %%ax\n\t"
               "pushl %%ebp\n\t"
               "pushw %%es\n\t"
               "movw %%si, %%bp\n\t"
               "int $0x10\n\t"
               "popw %%es\n\t"
               "popl %%ebp"
               :
               : "g"(bp), "g"(bx), "g"(count), "g"(first)
               : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

FarAddress GetFontAddress(uint8_t font) {
  // The font comes back in ES:BP.
  uint16_t segment = FontAddressService;
  uint16_t offset = static_cast<uint16_t>(font << 8);
  asm volatile("pushl %%ebp\n\t"
               "pushw %%es\n\t"
               "int $0x10\n\t"
               "movw %%es, %%ax\n\t"
               "movw %%bp, %%bx\n\t"
               "popw %%es\n\t"
               "popl %%ebp"
               : "+a"(segment), "+b"(offset)
               :
               : "ecx", "edx", "esi", "edi", "memory", "cc");
  return FarAddress{segment, offset};
}

bool KeyWaiting() {
  // ZF clear: a keystroke is waiting (and stays queued).
  uint16_t ax = KeyStatusService;
  bool waiting;
  asm volatile("int $0x16"
               : "=@ccnz"(waiting), "+a"(ax)
               :
               : "memory");
  return waiting;
}

uint16_t ReadKey() {
  uint16_t ax = ReadKeyService;
  asm volatile("int $0x16" : "+a"(ax) : : "memory", "cc");
  return ax;
}

}  // namespace pc
