// BounceTable: the window's top row while SweepPosition is i + 1,
// floor(70 sin(pi i / 320) + 0.5), made at compile time so that no floating
// point is left at run time.
#pragma once

#include <stdint.h>

namespace bounce {

constexpr double Pi = 3.14159265358979323846;

// sin x for 0 <= x <= pi, by the Taylor series of cos around pi / 2; far more
// accurate than the rounding needs (no entry lies within 0.002 of a boundary).
constexpr double Sine(double x) {
  double d = x - Pi / 2;
  double term = 1;
  double sum = 1;
  for (int k = 1; k < 20; ++k) {
    term *= -d * d / ((2 * k - 1) * (2 * k));
    sum += term;
  }
  return sum;
}

struct Table {
  uint8_t entries[320];
  constexpr uint8_t operator[](uint16_t i) const { return entries[i]; }
};

constexpr Table Make() {
  Table table{};
  for (int i = 0; i < 320; ++i) {
    table.entries[i] = static_cast<uint8_t>(70 * Sine(Pi * i / 320) + 0.5);
  }
  return table;
}

}  // namespace bounce

inline constexpr bounce::Table BounceTable = bounce::Make();

static_assert(BounceTable[0] == 0 && BounceTable[3] == 2 && BounceTable[147] == 69 &&
              BounceTable[148] == 70 && BounceTable[172] == 70 && BounceTable[173] == 69 &&
              BounceTable[319] == 1);
