// The show's picture decoder on any block of up to 65,535 bytes, in the
// unchained mode of a software PC: it never reads past the block (the block
// sits in an allocation of exactly its size) and never writes a plane byte
// outside offsets 6400..38461 (32,000 bytes and a last run of up to 62 past
// them). The planes start filled with a value that the block does not hold,
// so any stray write shows; a block that holds every value is decoded twice,
// over 55h and over AAh, and a stray write shows in one of the two.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "content/block_limits.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "pc/vga/vga.h"
#include "program/scene/picture.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_target.h"
#include "program/video/vga.h"

namespace {

constexpr uint32_t FirstWritable = PictureStartOffset;
constexpr uint32_t LastWritable = PictureStartOffset + PlaneBytes + 62 - 1;  // 38461

// One machine for the whole run, set up once; each decode starts from the
// adapter state saved right after the set-up.
struct Rig {
  pc::Machine machine;
  pc::Vga unchained;

  Rig() {
    pc::ScopedMachine bind(machine);
    EnterUnchainedMode();
    SetLinePitch();
    unchained = machine.vga();
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

std::optional<uint8_t> ValueNotIn(const uint8_t* block, size_t size) {
  std::array<bool, 256> held{};
  for (size_t i = 0; i < size; ++i) {
    held[block[i]] = true;
  }
  auto absent = std::find(held.begin(), held.end(), false);
  if (absent == held.end()) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(absent - held.begin());
}

void RequireUntouchedOutside(const pc::Vga& vga, uint8_t fill) {
  // Memory holds the four plane bytes of one offset side by side.
  auto cells = vga.memory.cells.begin();
  auto first = cells + pc::VideoMemory::Planes * FirstWritable;
  auto pastLast = cells + pc::VideoMemory::Planes * (LastWritable + 1);
  auto differs = [fill](uint8_t cell) { return cell != fill; };
  fuzz::Require(std::none_of(cells, first, differs) && std::none_of(pastLast, vga.memory.cells.end(), differs),
                "the decoder wrote outside plane offsets 6400..38461");
}

void DecodeOver(Rig& rig, const uint8_t* block, uint16_t size, uint8_t fill) {
  rig.machine.vga() = rig.unchained;
  rig.machine.vga().memory.cells.fill(fill);
  {
    pc::ScopedMachine bind(rig.machine);
    DecodePictureOf(block, size);
  }
  RequireUntouchedOutside(rig.machine.vga(), fill);
}

// One plane by itself: its cursor stays within the block.
void RequirePlaneCursorInside(Rig& rig, const uint8_t* block, uint16_t size) {
  if (size <= PictureStreamOffset) {
    return;
  }
  pc::ScopedMachine bind(rig.machine);
  SetWritePlane(0);
  uint16_t next = DecodePlaneOf(block, size, PictureStreamOffset, PlaneBytes);
  fuzz::Require(next > PictureStreamOffset && next <= size, "a plane's cursor left the block");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > PictureBlockCapacity) {
    return -1;  // not a block: its size would not fit the decoder's 16 bits
  }
  auto block = std::make_unique<uint8_t[]>(size);
  if (size > 0) {
    std::memcpy(block.get(), data, size);
  }
  Rig& rig = TheRig();
  auto blockSize = static_cast<uint16_t>(size);
  if (std::optional<uint8_t> fill = ValueNotIn(block.get(), size)) {
    DecodeOver(rig, block.get(), blockSize, *fill);
  } else {
    DecodeOver(rig, block.get(), blockSize, 0x55);
    DecodeOver(rig, block.get(), blockSize, 0xAA);
  }
  RequirePlaneCursorInside(rig, block.get(), blockSize);
  return 0;
}
