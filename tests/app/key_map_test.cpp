/*
 * Checks how an SDL scancode and its modifier bits become a 16-bit BIOS keystroke, and that keys
 * without one give an empty result. Both tests call BiosKeystroke directly, so no window or event
 * queue is needed.
 */
#include "app/window/key_map.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(KeyMap, CommonKeysGiveTheirBiosKeystrokes) {
  struct Case {
    SDL_Scancode key;
    uint16_t modifiers;
    uint16_t keystroke;
  };
  // The high byte is the BIOS scan code and the low byte the character: A gives 0x1E61, with 0x61
  // for 'a'. Shift or Caps Lock alone gives 'A', but together they cancel out. Ctrl+C gives
  // control code 3, and Alt+X, F1 and the arrows have 0 as the character.
  const Case cases[] = {
      {SDL_SCANCODE_SPACE, KMOD_NONE, 0x3920},
      {SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x0E08},
      {SDL_SCANCODE_TAB, KMOD_NONE, 0x0F09},
      {SDL_SCANCODE_A, KMOD_NONE, 0x1E61},
      {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E41},
      {SDL_SCANCODE_A, KMOD_CAPS, 0x1E41},
      {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 0x1E61},
      {SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
      {SDL_SCANCODE_X, KMOD_LALT, 0x2D00},
      {SDL_SCANCODE_Q, KMOD_NONE, 0x1071},
      {SDL_SCANCODE_M, KMOD_NONE, 0x326D},
      {SDL_SCANCODE_1, KMOD_NONE, 0x0231},
      {SDL_SCANCODE_1, KMOD_SHIFT, 0x0221},
      {SDL_SCANCODE_0, KMOD_NONE, 0x0B30},
      {SDL_SCANCODE_SLASH, KMOD_SHIFT, 0x353F},
      {SDL_SCANCODE_F1, KMOD_NONE, 0x3B00},
      {SDL_SCANCODE_F10, KMOD_NONE, 0x4400},
      {SDL_SCANCODE_UP, KMOD_NONE, 0x4800},
      {SDL_SCANCODE_LEFT, KMOD_NONE, 0x4B00},
      {SDL_SCANCODE_DELETE, KMOD_NONE, 0x5300},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    const auto keystroke = BiosKeystroke(c.key, c.modifiers);
    // The fatal check comes first because reading an empty optional would be undefined.
    ASSERT_TRUE(keystroke.has_value());
    EXPECT_EQ(*keystroke, c.keystroke) << std::hex << *keystroke;
  }
}

TEST(KeyMap, ModifiersAloneAndForeignKeysQueueNothing) {
  for (const SDL_Scancode key : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
                                 SDL_SCANCODE_LGUI, SDL_SCANCODE_CAPSLOCK,
                                 SDL_SCANCODE_AUDIOPLAY, SDL_SCANCODE_UNKNOWN}) {
    EXPECT_FALSE(BiosKeystroke(key, KMOD_NONE).has_value()) << SDL_GetScancodeName(key);
  }
}

}  // namespace
}  // namespace app
