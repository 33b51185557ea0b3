// The VGA adapter: one value holding a struct per register group and the
// display memory. Ports go through a table of handlers, one per port,
// each bound to the group that owns it.
#pragma once

#include <cstdint>

#include "pc/timing.h"
#include "pc/vga/attribute.h"
#include "pc/vga/crtc.h"
#include "pc/vga/dac.h"
#include "pc/vga/graphics.h"
#include "pc/vga/memory.h"
#include "pc/vga/sequencer.h"

namespace pc {

class Vga {
 public:
  Sequencer sequencer;
  GraphicsController graphics;
  Crtc crtc;
  AttributeController attribute;
  Dac dac;
  uint8_t miscOutput = 0;  // Miscellaneous Output, 3C2h write / 3CCh read
  VideoMemory memory;

  friend bool operator==(const Vga&, const Vga&) = default;

  // One byte through a port at emulated time `now`. Ports the adapter does
  // not decode read FFh and ignore writes.
  uint8_t In(uint16_t port, Dots now);
  void Out(uint16_t port, uint8_t value);

  // CPU memory accesses at a linear (20-bit) address.
  bool MapsAddress(uint32_t linear) const;
  uint8_t ReadMemory(uint32_t linear) const;
  void WriteMemory(uint32_t linear, uint8_t value);
};

}  // namespace pc
