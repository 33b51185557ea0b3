// The DAC contents the BIOS loads with a mode.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// 256-colour modes: 16 colours, 16 greys, nine hue rings of 24 (three
// intensities by three saturations), black, and white in entry 255.
extern const std::array<uint8_t, 768> DefaultGraphicsPalette;
// Text modes: the 64 colours of the six-bit rgbRGB layout, the rest black.
extern const std::array<uint8_t, 768> DefaultTextPalette;

}  // namespace pc
