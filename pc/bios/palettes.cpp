#include "pc/bios/palettes.h"

namespace pc {

namespace {

using Palette = std::array<uint8_t, 768>;

constexpr uint8_t Full = 63;
constexpr uint8_t Low = 42;     // the normal intensity of a colour component
constexpr uint8_t Bright = 21;  // added by the intensity bit

constexpr void Set(Palette& palette, int entry, int red, int green, int blue) {
  palette[3 * entry] = static_cast<uint8_t>(red);
  palette[3 * entry + 1] = static_cast<uint8_t>(green);
  palette[3 * entry + 2] = static_cast<uint8_t>(blue);
}

// One hue ring: 24 steps from blue through magenta, red, yellow, green and
// cyan back towards blue, each component moving between `low` and `high`.
constexpr void SetHueRing(Palette& palette, int first, int high, int low) {
  constexpr int StepsPerSide = 4;
  for (int step = 0; step < 6 * StepsPerSide; ++step) {
    int side = step / StepsPerSide;
    int along = step % StepsPerSide;
    int rising = low + (high - low) * along / StepsPerSide;
    int falling = high - (high - low) * along / StepsPerSide;
    int red = 0, green = 0, blue = 0;
    switch (side) {
      case 0: red = rising, green = low, blue = high; break;    // blue to magenta
      case 1: red = high, green = low, blue = falling; break;   // magenta to red
      case 2: red = high, green = rising, blue = low; break;    // red to yellow
      case 3: red = falling, green = high, blue = low; break;   // yellow to green
      case 4: red = low, green = high, blue = rising; break;    // green to cyan
      default: red = low, green = falling, blue = high; break;  // cyan to blue
    }
    Set(palette, first + step, red, green, blue);
  }
}

constexpr Palette MakeGraphicsPalette() {
  Palette palette{};
  for (int colour = 0; colour < 16; ++colour) {
    int intensity = colour & 8 ? Bright : 0;
    int red = (colour & 4 ? Low : 0) + intensity;
    int green = (colour & 2 ? Low : 0) + intensity;
    int blue = (colour & 1 ? Low : 0) + intensity;
    if (colour == 6) {
      green = Bright;  // brown, not dark yellow
    }
    Set(palette, colour, red, green, blue);
  }
  for (int grey = 0; grey < 16; ++grey) {
    int level = (Full * grey + 7) / 15;
    Set(palette, 16 + grey, level, level, level);
  }
  // Intensities high, medium, low; saturation high, medium, low: the other
  // components rise to none, a half and five sevenths of the strongest.
  constexpr int Intensities[] = {63, 28, 16};
  int first = 32;
  for (int high : Intensities) {
    for (int low : {0, high / 2, high * 5 / 7}) {
      SetHueRing(palette, first, high, low);
      first += 24;
    }
  }
  Set(palette, 255, Full, Full, Full);
  return palette;
}

constexpr Palette MakeTextPalette() {
  Palette palette{};
  for (int entry = 0; entry < 64; ++entry) {
    // Bits 2..0: red, green, blue; bits 5..3: their intensity.
    int red = (entry & 0x04 ? Low : 0) + (entry & 0x20 ? Bright : 0);
    int green = (entry & 0x02 ? Low : 0) + (entry & 0x10 ? Bright : 0);
    int blue = (entry & 0x01 ? Low : 0) + (entry & 0x08 ? Bright : 0);
    Set(palette, entry, red, green, blue);
  }
  return palette;
}

}  // namespace

const Palette DefaultGraphicsPalette = MakeGraphicsPalette();
const Palette DefaultTextPalette = MakeTextPalette();

}  // namespace pc
