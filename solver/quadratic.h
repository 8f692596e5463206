#pragma once

#include "runtime/floating_point.h"

namespace kokbul {

// The square root of the last discriminant for which roots were computed;
// both root formulas read it back in its stored single-precision form.
struct QuadraticWork {
  float sqrt_discriminant = 0.0F;
};

// The discriminant of a·x² + b·x + c and, unless it is negative, both roots
// by the textbook formula: first_root with +√ in the numerator. With a
// negative discriminant the roots and the square root keep their values.
void solve_quadratic(const CheckedArithmetic& arithmetic, float a, float b, float c,
                     float& first_root, float& second_root, float& discriminant,
                     QuadraticWork& work);

}  // namespace kokbul
