// Scanout: what the adapter displays, composed from its state as it stands
// (the start address as last latched, panning and DAC as they are now).
#pragma once

#include "pc/frame.h"
#include "pc/vga/vga.h"

namespace pc {

DisplayMode DisplayModeOf(const Vga& vga);
// Fills every field of `frame` but its number and time.
void Compose(const Vga& vga, Frame& frame);
// Fills every field of `frame` but its number, time, pixels and text, and
// sets screenCrc32 to the CRC-32 of the pixels or text that Compose gives;
// the pixels and text may hold anything then.
void ComposeChecksums(const Vga& vga, Frame& frame);

}  // namespace pc
