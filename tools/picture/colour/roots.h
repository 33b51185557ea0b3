// Roots taken by this code itself, with nothing but the operations that
// round alike on every platform (+, -, *, /, frexp, ldexp), so that a
// colour conversion gives the same bits on the host and in the page: the
// C libraries' cbrt and pow differ in their last bits.
#pragma once

namespace tools {

// The degree-th root of value (degree 2..12); negative values keep their
// sign (odd degrees).
double RootOf(double value, int degree);

}  // namespace tools
