#include "solver/quadratic.h"

#include <cmath>

#include "runtime/floating_point.h"

namespace kokbul {

void solve_quadratic(const float& a, const float& b, const float& c, float& first_root,
                     float& second_root, float& discriminant, QuadraticWork& work) {
  // The three products are exact in double precision; only the sum rounds.
  const double t = (static_cast<double>(c) * a) * -4.0 + static_cast<double>(b) * b;
  discriminant = store_single(t);
  // -0 is not negative: it goes on to the roots, whose square root is -0.
  if (discriminant < 0.0F) return;
  work.sqrt_discriminant = store_single(std::sqrt(static_cast<double>(discriminant)));
  const double two_a = static_cast<double>(a) * 2.0;
  first_root = store_single(checked_quotient(work.sqrt_discriminant - static_cast<double>(b), two_a));
  second_root =
      store_single(checked_quotient(-(static_cast<double>(b) + work.sqrt_discriminant), two_a));
}

}  // namespace kokbul
