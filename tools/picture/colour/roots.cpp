#include "tools/picture/colour/roots.h"

#include <cmath>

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

// The same split as RootOf's; a quadratic first guess within 3 % on
// [1/2, 4), and five Newton steps, each squaring the error, leave only the
// last steps' rounding, some units in the last place.
double CloseCubeRoot(double value) {
  if (value == 0 || !std::isfinite(value)) {
    return value;
  }
  double magnitude = value < 0 ? -value : value;
  int exponent = 0;
  double mantissa = std::frexp(magnitude, &exponent);
  int rest = ((exponent % 3) + 3) % 3;
  mantissa = std::ldexp(mantissa, rest);
  int scale = (exponent - rest) / 3;
  double root = 0.5962 + mantissa * (0.41599 - 0.04205 * mantissa);
  for (int step = 0; step < 5; ++step) {
    root -= (root * root * root - mantissa) / (3 * root * root);
  }
  root = std::ldexp(root, scale);
  return value < 0 ? -root : root;
}

float FloatCubeRoot(double value) {
  double root = CloseCubeRoot(value);
  float low = static_cast<float>(root - CloseRootError * root);
  float high = static_cast<float>(root + CloseRootError * root);
  return low == high ? low : static_cast<float>(RootOf(value, 3));
}

}  // namespace tools
