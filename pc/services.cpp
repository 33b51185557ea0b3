/*
 * Forwards each free function the program calls to the Machine method of the same name, through
 * one file-local pointer. A ScopedMachine sets that pointer and its destructor puts the earlier
 * one back, so bindings nest and must end in reverse order. Machine::Run holds one while the
 * program runs; its destructor also acts when an exception ends the program, so the pointer is
 * restored by the time Run is left.
 */
#include "pc/services.h"

#include <stdexcept>

#include "program/video/pc.h"

namespace pc {

namespace {

// One pointer for the whole process, not one per thread.
Machine* current = nullptr;

}  // namespace

Machine& CurrentMachine() {
  if (!current) {
    throw std::logic_error("no software PC is bound behind the program's services");
  }
  return *current;
}

// Saves the old pointer before the body replaces it; null for an outermost binding, after which
// services throw again.
ScopedMachine::ScopedMachine(Machine& machine) : previous_(current) {
  current = &machine;
}

ScopedMachine::~ScopedMachine() {
  current = previous_;
}

uint8_t InByte(uint16_t port) {
  return CurrentMachine().InByte(port);
}

void OutByte(uint16_t port, uint8_t value) {
  CurrentMachine().OutByte(port, value);
}

void OutWord(uint16_t port, uint16_t value) {
  CurrentMachine().OutWord(port, value);
}

void OutString(uint16_t port, const uint8_t* bytes, uint16_t count) {
  CurrentMachine().OutString(port, bytes, count);
}

void DisableInterrupts() {
  CurrentMachine().DisableInterrupts();
}

void EnableInterrupts() {
  CurrentMachine().EnableInterrupts();
}

uint8_t ReadByte(uint16_t segment, uint16_t offset) {
  return CurrentMachine().ReadByte(segment, offset);
}

void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  CurrentMachine().WriteByte(segment, offset, value);
}

void WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  CurrentMachine().WriteWord(segment, offset, value);
}

void FillBytes(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  CurrentMachine().FillBytes(segment, offset, value, count);
}

void CopyBytes(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t count) {
  CurrentMachine().CopyBytes(segment, offset, source, count);
}

// The segment is kept in the machine, so a nested binding does not disturb the outer one's.
void SetFarSegment(uint16_t segment) {
  CurrentMachine().SetFarSegment(segment);
}

void WriteFarByte(uint16_t offset, uint8_t value) {
  CurrentMachine().WriteFarByte(offset, value);
}

void WriteFarPair(uint16_t offset, uint8_t first, uint8_t second) {
  CurrentMachine().WriteFarPair(offset, first, second);
}

// The sum wraps at 16 bits: base FFFEh plus displacement 4 writes at offset 0002h of the same
// segment.
void WriteFarPairAt(uint16_t base, uint16_t displacement, uint8_t first, uint8_t second) {
  CurrentMachine().WriteFarPairAt(base, displacement, first, second);
}

void SetVideoMode(uint8_t mode) {
  CurrentMachine().SetVideoMode(mode);
}

void SetBlinkEnable(uint8_t blink) {
  CurrentMachine().SetBlinkEnable(blink);
}

void SetAllPaletteRegisters(const uint8_t* table) {
  CurrentMachine().SetAllPaletteRegisters(table);
}

void SetBlockOfDacRegisters(uint16_t first, uint16_t count, const uint8_t* table) {
  CurrentMachine().SetBlockOfDacRegisters(first, count, table);
}

void LoadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block, uint8_t bytesPerGlyph) {
  CurrentMachine().LoadUserFont(table, count, first, block, bytesPerGlyph);
}

FarAddress GetFontAddress(uint8_t font) {
  uint32_t address = CurrentMachine().GetFontAddress(font);
  // The high half goes first: F000E000h splits into F000h and E000h.
  return {static_cast<uint16_t>(address >> 16), static_cast<uint16_t>(address)};
}

bool KeyWaiting() {
  return CurrentMachine().KeyWaiting();
}

uint16_t ReadKey() {
  return CurrentMachine().ReadKey();
}

void WriteCharacter(uint8_t character) {
  CurrentMachine().WriteCharacter(character);
}

// Control does not come back from this call; Machine::Run catches ProgramExit and returns its
// code.
void Terminate(uint8_t exitCode) {
  CurrentMachine().Terminate(exitCode);
}

}  // namespace pc
