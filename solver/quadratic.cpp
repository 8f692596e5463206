#include "solver/quadratic.h"

#include <cmath>

namespace kokbul {

void solve_quadratic(const CheckedArithmetic& arithmetic, float a, float b, float c,
                     float& first_root, float& second_root, float& discriminant,
                     QuadraticWork& work) {
  // The three products are exact in double precision; only the sum rounds.
  const double t = (static_cast<double>(c) * a) * -4.0 + static_cast<double>(b) * b;
  discriminant = arithmetic.store_single(t);
  // -0 is not negative: it goes on to the roots, whose square root is -0.
  if (discriminant < 0.0F) return;
  work.sqrt_discriminant = arithmetic.store_single(std::sqrt(static_cast<double>(discriminant)));
  const double two_a = static_cast<double>(a) * 2.0;
  first_root = arithmetic.store_single(
      arithmetic.checked_quotient(work.sqrt_discriminant - static_cast<double>(b), two_a));
  second_root = arithmetic.store_single(
      arithmetic.checked_quotient(-(static_cast<double>(b) + work.sqrt_discriminant), two_a));
}

}  // namespace kokbul
