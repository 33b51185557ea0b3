/*
 * Sorts key presses by scancode first, then by modifiers, keeping no state between calls.
 */
#include "app/window/window_keys.h"

namespace app {

WindowCommand WindowCommandFor(SDL_Scancode key, uint16_t modifiers) {
  // KMOD_ALT and KMOD_CTRL each cover the left and right keys, so either side counts.
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  switch (key) {
    case SDL_SCANCODE_F11:
      return WindowCommand::ToggleFullScreen;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return alt ? WindowCommand::ToggleFullScreen : WindowCommand::None;
    case SDL_SCANCODE_F5:
      return ctrl ? WindowCommand::Screenshot : WindowCommand::None;
    default:
      return WindowCommand::None;
  }
}

}  // namespace app
