// Colour spaces for fitting pictures: sRGB's transfer curve (8-bit values to
// linear light and back) and Oklab, a perceptual space in which straight
// distances follow how different two colours look.
#pragma once

#include <cstdint>

namespace tools {

struct Oklab {
  float L = 0;  // lightness, 0 black .. 1 white
  float a = 0;  // green .. red
  float b = 0;  // blue .. yellow
};

struct LinearRgb {
  float r = 0;
  float g = 0;
  float b = 0;
};

float LinearOfSrgb(uint8_t value);
uint8_t SrgbOfLinear(float linear);

Oklab OklabOfLinear(const LinearRgb& rgb);
LinearRgb LinearOfOklab(const Oklab& lab);
Oklab OklabOfSrgb(uint8_t r, uint8_t g, uint8_t b);

inline float DistanceSquared(const Oklab& p, const Oklab& q) {
  float dL = p.L - q.L;
  float da = p.a - q.a;
  float db = p.b - q.b;
  return dL * dL + da * da + db * db;
}

}  // namespace tools
