// Port and memory services: each access takes effect at the current time,
// then the clock advances by its cost.
#include "pc/bios/font8x8.h"
#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/vga/ports.h"
#include "pc/vga/status.h"
#include "pc/vga/vga.h"

namespace pc {

namespace {

// The third read in a row of one status value, nothing else between.
constexpr int IdlePollThreshold = 3;

}  // namespace

uint8_t Machine::InByte(uint16_t port) {
  if (port != port::InputStatus1) {
    polls_ = {};
    uint8_t value = vga_->In(port, now_);
    Advance(PortAccessCost);
    return value;
  }
  // A poll that cannot see a change before the next edge of the retrace
  // flag jumps there, so a waiting program never spins.
  uint8_t seen = InputStatus1At(now_);
  if (polls_.count >= IdlePollThreshold - 1 && polls_.value == seen) {
    IdleUntil(NextRetraceEdge(now_));
  }
  uint8_t value = vga_->In(port, now_);
  if (polls_.count > 0 && polls_.value == value) {
    ++polls_.count;
  } else {
    polls_ = {value, 1};
  }
  Advance(PortAccessCost);
  return value;
}

void Machine::OutByte(uint16_t port, uint8_t value) {
  polls_ = {};
  vga_->Out(port, value);
  Advance(PortAccessCost);
}

void Machine::OutWord(uint16_t port, uint16_t value) {
  polls_ = {};
  vga_->Out(port, static_cast<uint8_t>(value));
  vga_->Out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  Advance(2 * PortAccessCost);
}

void Machine::OutString(uint16_t port, const uint8_t* bytes, uint16_t count) {
  polls_ = {};
  for (uint16_t i = 0; i < count; ++i) {
    vga_->Out(port, bytes[i]);
    Advance(PortAccessCost);
  }
}

uint8_t Machine::ReadLinear(uint32_t linear) const {
  if (vga_->MapsAddress(linear)) {
    return vga_->ReadMemory(linear);
  }
  if (linear - FontBase < FontBytes) {
    return RomFont8x8[linear - FontBase];
  }
  return 0xFF;  // nothing there
}

void Machine::WriteLinear(uint32_t linear, uint8_t value) {
  // ROM and unmapped addresses ignore writes.
  vga_->WriteMemory(linear, value);
}

uint8_t Machine::ReadByte(uint16_t segment, uint16_t offset) {
  polls_ = {};
  uint8_t value = ReadLinear(LinearAddress(segment, offset));
  Advance(MemoryAccessCost);
  return value;
}

void Machine::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  polls_ = {};
  WriteLinear(LinearAddress(segment, offset), value);
  Advance(MemoryAccessCost);
}

void Machine::WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  polls_ = {};
  WriteLinear(LinearAddress(segment, offset), static_cast<uint8_t>(value));
  WriteLinear(LinearAddress(segment, static_cast<uint16_t>(offset + 1)), static_cast<uint8_t>(value >> 8));
  Advance(2 * MemoryAccessCost);
}

void Machine::FillBytes(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  polls_ = {};
  for (uint16_t i = 0; i < count; ++i) {
    WriteLinear(LinearAddress(segment, static_cast<uint16_t>(offset + i)), value);
    Advance(MemoryAccessCost);
  }
}

void Machine::CopyBytes(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t count) {
  polls_ = {};
  for (uint16_t i = 0; i < count; ++i) {
    WriteLinear(LinearAddress(segment, static_cast<uint16_t>(offset + i)), source[i]);
    Advance(MemoryAccessCost);
  }
}

}  // namespace pc
