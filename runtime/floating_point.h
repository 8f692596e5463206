#pragma once

namespace kokbul {

// The kinds of floating-point fault, in the order the MATH report numbers
// them. Only invalid operation, division by zero and overflow end the run;
// the others pass with their IEEE default results.
enum class FaultKind {
  invalid,         // 6101
  denormal,        // 6102
  divide_by_zero,  // 6103
  overflow,        // 6104
  underflow,       // 6105
  inexact,         // 6106
};

// Puts the settings of the whole run in force: IEEE double precision,
// round to nearest, no flush to zero, and a clean status. The three faults
// that end the run are caught by the tests below, at the operations that
// can fault, so that they behave alike on every processor and at every
// optimisation level.
void install_floating_point_trap();

// Writes the MATH report for `kind` and ends the run with status 1. Returns
// only while the ending sequence is already running.
void on_floating_point_trap(FaultKind kind);

// dividend / divisor, in double precision. A zero divisor is a division by
// zero, or an invalid operation when the dividend is zero too.
double checked_quotient(double dividend, double divisor);

// `value` rounded to single precision, as every stored real is. A finite
// value too large for single precision is an overflow.
float store_single(double value);

}  // namespace kokbul
