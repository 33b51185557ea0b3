#include "tools/picture/colour/roots.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tools {
namespace {

// Newton's steps from above shrink the root until it holds; the cap ends
// a step that would swing between two neighbouring doubles.
inline constexpr int MostNewtonSteps = 64;

double PowerOf(double base, int exponent) {
  double result = 1;
  for (int i = 0; i < exponent; ++i) {
    result *= base;
  }
  return result;
}

}  // namespace

// Splits the value into m * 2^(degree * e) with m in [1/2, 2^(degree-1)),
// takes m's root by Newton's steps from a first guess of the right size and
// puts 2^e back, which is exact.
double RootOf(double value, int degree) {
  if (value == 0 || !std::isfinite(value)) {
    return value;
  }
  double magnitude = value < 0 ? -value : value;
  int exponent = 0;
  double mantissa = std::frexp(magnitude, &exponent);
  int rest = ((exponent % degree) + degree) % degree;
  mantissa = std::ldexp(mantissa, rest);
  int scale = (exponent - rest) / degree;
  double root = 1 + (mantissa - 1) / degree;
  for (int step = 0; step < MostNewtonSteps; ++step) {
    double next = root - (PowerOf(root, degree) - mantissa) / (degree * PowerOf(root, degree - 1));
    if (next == root) {
      break;
    }
    root = next;
  }
  root = std::ldexp(root, scale);
  return value < 0 ? -root : root;
}

// The reciprocal root y = value^(-1/3) by Newton's steps y (4 - v y^3) / 3,
// which need no division, from a first guess within 10 % made from the
// exponent's bits (a third of them); six steps, each squaring the error,
// leave only the rounding of the last, some units in the last place.
// Values far outside the colours' range go to RootOf.
double CloseCubeRoot(double value) {
  double magnitude = value < 0 ? -value : value;
  if (!(magnitude >= 0x1p-500 && magnitude <= 0x1p500)) {
    return RootOf(value, 3);
  }
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  // 1/3 of the bits, negated, about 4/3 of the exponent bias: 1 for 1.
  bits = 0x5540000000000000ull - bits / 3;
  double y;
  std::memcpy(&y, &bits, sizeof y);
  for (int step = 0; step < 6; ++step) {
    y = y * (4 - magnitude * y * y * y) * (1.0 / 3);
  }
  double root = magnitude * y * y;
  return value < 0 ? -root : root;
}

float FloatCubeRoot(double value) {
  double root = CloseCubeRoot(value);
  float low = static_cast<float>(root - CloseRootError * root);
  float high = static_cast<float>(root + CloseRootError * root);
  return low == high ? low : static_cast<float>(RootOf(value, 3));
}

}  // namespace tools
