// Host key presses as BIOS keystrokes: scan code set 1 in the high byte, the
// ASCII code in the low byte (0 for keys without one: arrows, F keys).
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <optional>

namespace app {

// The keystroke for a key pressed with `modifiers` (SDL's KMOD_ bits);
// nothing for keys the BIOS queues nothing for (Shift, Ctrl, Alt alone) or
// that a PC keyboard lacks.
std::optional<uint16_t> BiosKeystroke(SDL_Scancode key, uint16_t modifiers);

}  // namespace app
