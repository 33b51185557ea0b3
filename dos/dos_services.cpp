// The DOS services (21h) the program uses: character output and the end.
#include "program/video/pc.h"

namespace pc {

namespace {

constexpr uint8_t WriteCharacterService = 0x02;  // AH = 02h, DL = character
constexpr uint8_t TerminateService = 0x4C;       // AH = 4Ch, AL = exit code

}  // namespace

void WriteCharacter(uint8_t character) {
  uint16_t ax = WriteCharacterService << 8;
  asm volatile("int $0x21" : "+a"(ax) : "d"(character) : "memory", "cc");
}

void Terminate(uint8_t exitCode) {
  uint16_t ax = static_cast<uint16_t>(TerminateService << 8 | exitCode);
  asm volatile("int $0x21" : : "a"(ax) : "memory");
  __builtin_unreachable();
}

}  // namespace pc
