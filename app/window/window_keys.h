// The keys that work the window rather than the show: they never reach the
// PC's keyboard.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace app {

enum class WindowCommand {
  None,              // a key for the show
  ToggleFullScreen,  // F11, Alt+Enter
  Screenshot,        // Ctrl+F5
};

// `modifiers`: SDL's KMOD_ bits.
WindowCommand WindowCommandFor(SDL_Scancode key, uint16_t modifiers);

}  // namespace app
