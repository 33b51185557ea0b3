// KEYTSR.COM N: stays resident and presses the space bar for the program
// run after it at its N-th keyboard status poll (service 01h), N from 1 to
// 65,535: the show polls once a refresh, so the key arrives at a refresh
// chosen exactly. Exit code 1 (nothing resident) without a valid N.
#include "dos/com_main.h"
#include "tests/dos/com/resident.h"
#include "program/video/pc.h"

extern "C" {
void KeyHook();
extern uint16_t OldKeyboardService[2];
extern uint16_t PollsLeft;
}

namespace {

constexpr uint8_t KeyboardVector = 0x16;
constexpr uint16_t CommandTail = 0x80;  // in the PSP: length, then the text

uint16_t ProgramSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

// The decimal number on the command line; 0 if there is none or it does
// not fit.
uint16_t NumberArgument() {
  uint16_t psp = ProgramSegment();
  uint8_t length = pc::ReadByte(psp, CommandTail);
  uint32_t number = 0;
  bool digits = false;
  for (uint16_t i = 1; i <= length; ++i) {
    uint8_t c = pc::ReadByte(psp, static_cast<uint16_t>(CommandTail + i));
    if (c == ' ') {
      if (digits) {
        break;
      }
      continue;
    }
    if (c < '0' || c > '9') {
      return 0;
    }
    number = number * 10 + (c - '0');
    if (number > 0xFFFF) {
      return 0;
    }
    digits = true;
  }
  return static_cast<uint16_t>(number);
}

}  // namespace

extern "C" void ComMain() {
  uint16_t polls = NumberArgument();
  if (polls == 0) {
    pc::Terminate(1);
  }
  PollsLeft = polls;
  dos_test::GetVector(KeyboardVector, OldKeyboardService[0], OldKeyboardService[1]);
  dos_test::SetVector(KeyboardVector, KeyHook);
  dos_test::StayResident();
}
