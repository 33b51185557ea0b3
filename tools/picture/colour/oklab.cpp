#include "tools/picture/colour/oklab.h"

#include <array>
#include <cmath>

#include "tools/picture/colour/roots.h"

namespace tools {
namespace {

// x^2.4 as x^2 times the fifth root of x^2; and below, x^(1/2.4) as the
// cube root of x^(5/4). sqrt rounds alike everywhere.
double PowerTwoPointFour(double x) {
  return x * x * RootOf(x * x, 5);
}

float CubeRoot(float value) {
  return FloatCubeRoot(value);
}

// 8-bit sRGB of a power of linear light, from its (close) cube root.
long SrgbCode(double root) {
  return std::lround((1.055 * root - 0.055) * 255);
}

std::array<float, 256> MakeLinearTable() {
  std::array<float, 256> table{};
  for (int v = 0; v < 256; ++v) {
    double c = v / 255.0;
    table[static_cast<size_t>(v)] =
        static_cast<float>(c <= 0.04045 ? c / 12.92 : PowerTwoPointFour((c + 0.055) / 1.055));
  }
  return table;
}

const std::array<float, 256> LinearTable = MakeLinearTable();

}  // namespace

float LinearOfSrgb(uint8_t value) {
  return LinearTable[value];
}

uint8_t SrgbOfLinear(float linear) {
  double l = linear <= 0 ? 0.0 : linear >= 1 ? 1.0 : linear;
  if (l <= 0.0031308) {
    return static_cast<uint8_t>(std::lround(12.92 * l * 255));
  }
  // The code rises with the root: if both ends of the close root's error
  // give the same code, so does the exact root.
  double power = l * std::sqrt(std::sqrt(l));
  double root = CloseCubeRoot(power);
  long low = SrgbCode(root - CloseRootError * root);
  long high = SrgbCode(root + CloseRootError * root);
  return static_cast<uint8_t>(low == high ? low : SrgbCode(RootOf(power, 3)));
}

// The matrices of Oklab's definition: linear sRGB to cone responses, and
// their cube roots to lightness and the two opponent axes.
Oklab OklabOfLinear(const LinearRgb& c) {
  float l = CubeRoot(0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b);
  float m = CubeRoot(0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b);
  float s = CubeRoot(0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

LinearRgb LinearOfOklab(const Oklab& lab) {
  float l = lab.L + 0.3963377774f * lab.a + 0.2158037573f * lab.b;
  float m = lab.L - 0.1055613458f * lab.a - 0.0638541728f * lab.b;
  float s = lab.L - 0.0894841775f * lab.a - 1.2914855480f * lab.b;
  l = l * l * l;
  m = m * m * m;
  s = s * s * s;
  return {4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
          -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
          -0.0041960863f * l - 0.7034186147f * m + 1.7076127010f * s};
}

Oklab OklabOfSrgb(uint8_t r, uint8_t g, uint8_t b) {
  return OklabOfLinear({LinearOfSrgb(r), LinearOfSrgb(g), LinearOfSrgb(b)});
}

}  // namespace tools
