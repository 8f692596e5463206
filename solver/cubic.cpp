#include "solver/cubic.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "base/compiler_switches.h"

namespace kokbul {
namespace {

// The single-precision value nearest to 1.0E-7, compared in double.
constexpr double tolerance = static_cast<double>(1.0E-7F);

// The cubic's coefficients in double precision, and the checks that its
// faulting operations report through.
struct Coefficients {
  const CheckedArithmetic& arithmetic;
  double a, b, c, d;
};

double cubic_value(const Coefficients& k, double x) {
  const double xx = x * x;
  return (((x * xx) * k.a + k.c * x) + k.b * xx) + k.d;
}

double cubic_slope(const Coefficients& k, double x) {
  const double xx = x * x;
  return ((k.b * x) * 2.0 + (k.a * xx) * 3.0) + k.c;
}

// One Newton step from the single-precision iterate x.
struct NewtonStep {
  double f;
  double df;
  double next;  // not rounded
  double size;
};

NewtonStep newton_step_from(const Coefficients& k, float x) {
  NewtonStep step{};
  step.f = cubic_value(k, x);
  step.df = cubic_slope(k, x);
  step.next = x - k.arithmetic.checked_quotient(step.f, step.df);
  step.size = std::fabs(step.next - x);
  return step;
}

float next_iterate(const Coefficients& k, float x) {
  return k.arithmetic.store_single(newton_step_from(k, x).next);
}

void store_stop(const Coefficients& k, NewtonWork& work, float x, const NewtonStep& step) {
  work.newton_x = x;
  work.newton_step = k.arithmetic.store_single(step.size);
  work.newton_df = k.arithmetic.store_single(step.df);
  work.newton_f = k.arithmetic.store_single(step.f);
}

// Moves the start to the first of x = 2, 3, 4, ... where f' is not zero.
// 2b·x is formed by repeated addition in double and never rounded.
void move_start_off_flat_point(const Coefficients& k, float two_b, NewtonWork& work) {
  double s = two_b;
  for (;;) {
    s = s + two_b;
    const double x_next = static_cast<double>(work.newton_x) + 1.0;
    work.newton_x = k.arithmetic.store_single(x_next);
    const double slope = (((x_next * work.newton_x) * k.a) * 3.0 + k.c) + s;
    if (slope != 0.0) return;
  }
}

// A real root of a cubic (a not zero) by bisection on a sign-change bracket
// in double precision, rounded to single precision. Every real root lies
// within 1 + max(|b|, |c|, |d|) / |a| of zero.
float bisected_root(const Coefficients& k) {
  const double bound =
      1.0 + std::fmax(std::fmax(std::fabs(k.b), std::fabs(k.c)), std::fabs(k.d)) / std::fabs(k.a);
  // f rises through its root from `below` to `above`.
  double below = k.a > 0.0 ? -bound : bound;
  double above = -below;
  for (;;) {
    const double middle = below + (above - below) / 2.0;
    if (middle == below || middle == above) break;
    const double value = cubic_value(k, middle);
    if (value == 0.0) return k.arithmetic.store_single(middle);
    (value < 0.0 ? below : above) = middle;
  }
  return k.arithmetic.store_single(
      std::fabs(cubic_value(k, below)) <= std::fabs(cubic_value(k, above)) ? below : above);
}

// For a = 0 the iteration works on a quadratic that may have no real root:
// the point where the iterates enter their cycle of `cycle_length` points.
float cycle_entry(const Coefficients& k, float start, std::uint32_t cycle_length) {
  float tortoise = start;
  float hare = start;
  for (std::uint32_t i = 0; i < cycle_length; ++i) hare = next_iterate(k, hare);
  while (kokbul::bit_cast<std::uint32_t>(tortoise) != kokbul::bit_cast<std::uint32_t>(hare)) {
    tortoise = next_iterate(k, tortoise);
    hare = next_iterate(k, hare);
  }
  return tortoise;
}

}  // namespace

float find_cubic_root(const CheckedArithmetic& arithmetic, float a, float b, float c, float d,
                      NewtonWork& work) {
  const Coefficients k{arithmetic, a, b, c, d};
  work.newton_x = 1.0F;
  const float two_b = arithmetic.store_single(static_cast<double>(b) * 2.0);
  if ((k.a * 3.0 + k.c) + two_b == 0.0) {
    // With a = b = c = 0 f' is zero everywhere and no start point exists:
    // the Newton step's division by that zero is what ends the run.
    if (a == 0.0F && b == 0.0F && c == 0.0F) arithmetic.checked_quotient(k.d, 0.0);
    move_start_off_flat_point(k, two_b, work);
  }

  // Brent's cycle detection on the bit patterns of the loop's own points:
  // once an iterate repeats, the iteration can never meet its stop rule.
  const float start = work.newton_x;
  work.iterations = 0;
  std::uint32_t remembered = kokbul::bit_cast<std::uint32_t>(start);
  std::uint32_t power = 1;
  std::uint32_t cycle_length = 1;
  for (;;) {
    const float x = work.newton_x;
    const NewtonStep step = newton_step_from(k, x);
    ++work.iterations;
    if (step.size <= tolerance) {
      store_stop(k, work, x, step);
      return x;
    }
    work.newton_x = arithmetic.store_single(step.next);
    const std::uint32_t bits = kokbul::bit_cast<std::uint32_t>(work.newton_x);
    if (bits == remembered) break;
    if (power == cycle_length) {
      remembered = bits;
      power *= 2;
      cycle_length = 0;
    }
    ++cycle_length;
  }

  const float root = a != 0.0F ? bisected_root(k) : cycle_entry(k, start, cycle_length);
  NewtonStep step{cubic_value(k, root), cubic_slope(k, root), root, 0.0};
  // At a multiple root f' vanishes too, and no further correction is due.
  if (step.df != 0.0) step = newton_step_from(k, root);
  store_stop(k, work, root, step);
  return root;
}

void deflate_cubic(const CheckedArithmetic& arithmetic, SolverState& state) {
  const double b_deflated = static_cast<double>(state.root1) * state.coef_a + state.coef_b;
  const double c_deflated = b_deflated * state.root1 + state.coef_c;
  state.coef_c = arithmetic.store_single(c_deflated);
  state.coef_b = arithmetic.store_single(b_deflated);
}

}  // namespace kokbul
