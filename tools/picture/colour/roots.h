// Roots taken by this code itself, with nothing but the operations that
// round alike on every platform (+, -, *, /, frexp, ldexp), so that a
// colour conversion gives the same bits on the host and in the page: the
// C libraries' cbrt and pow differ in their last bits.
#pragma once

namespace tools {

// The degree-th root of value (degree 2..12); negative values keep their
// sign (odd degrees).
double RootOf(double value, int degree);

// RootOf(value, 3) to within CloseRootError of it (relative), in a fixed
// few steps: for callers that round the root far more coarsely, and ask
// RootOf only when the rounding falls within the error of a boundary.
inline constexpr double CloseRootError = 0x1p-40;
double CloseCubeRoot(double value);

// static_cast<float>(RootOf(value, 3)), bit for bit, mostly from the close
// root.
float FloatCubeRoot(double value);

}  // namespace tools
