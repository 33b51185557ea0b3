#include "pc/vga/graphics.h"

#include <array>

namespace pc {

MemoryWindow GraphicsController::Window() const {
  // Memory map select: A000h 128K, A000h 64K, B000h 32K, B800h 32K.
  static constexpr std::array<MemoryWindow, 4> Windows{{
      {0xA0000, 0x20000},
      {0xA0000, 0x10000},
      {0xB0000, 0x08000},
      {0xB8000, 0x08000},
  }};
  return Windows[(registers.values[Miscellaneous] >> MemoryMapShift) & 0x03];
}

}  // namespace pc
