// Which of the boards' in-band colour codes (see ansi_screen.h) a piece of
// art is written with, by its content when no SAUCE record says it:
//   PCBoard  an @X code with two hex digits (no other text has one)
//   Avatar/0 ^V followed by a command byte 01h..08h (^V^A a, the attribute
//            command, in any Avatar screen that has colour)
//   pipe     two or more of |00..|23 (one alone may be text)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/ansi_screen.h"

namespace tools {

BoardCodes BoardCodesOfText(const uint8_t* text, size_t size);

// "PCBoard @X colour codes", ... for notes; empty for none.
std::vector<std::string> BoardCodeNames(const BoardCodes& codes);

}  // namespace tools
