#pragma once

#include <cfloat>

#include "runtime/report_table.h"

// Every result is fixed bit for bit only if each operation is rounded to its
// own type. x87 arithmetic keeps intermediate results in 80 bits, and the
// roots come out wrong without any report.
static_assert(FLT_EVAL_METHOD == 0,
              "kokbul needs every operation rounded to its own type (FLT_EVAL_METHOD 0); "
              "for 32-bit x86 compile with -msse2 -mfpmath=sse");

namespace kokbul {

// The floating-point faults that end the run. Underflow, denormal operands
// and inexact results are not among them: they pass with their IEEE default
// results.
enum class FaultKind { invalid, divide_by_zero, overflow };

// The MATH report of a fault.
constexpr ErrorNumber fault_error(FaultKind kind) {
  switch (kind) {
    case FaultKind::invalid:
      return ErrorNumber::invalid_operation;
    case FaultKind::divide_by_zero:
      return ErrorNumber::division_by_zero;
    case FaultKind::overflow:
      break;
  }
  return ErrorNumber::overflow;
}

// Where trapped faults go. The run-time writes their report and ends the
// run; a test of a numerical routine may only record them.
class FaultHandler {
 public:
  // Returns only when the run cannot end a second time (its ending runs
  // already); the faulting operation then gives its IEEE default result.
  virtual void on_floating_point_trap(FaultKind kind) = 0;

 protected:
  ~FaultHandler() = default;
};

// Puts the settings of the whole run in force: IEEE double precision,
// round to nearest, no flush to zero, and a clean status. The three faults
// that end the run are caught by the checks of CheckedArithmetic, at the
// operations that can fault, so that they behave alike on every processor
// and at every optimisation level.
void set_floating_point_environment();

// The two operations of the numerical routines that can fault.
class CheckedArithmetic {
 public:
  explicit CheckedArithmetic(FaultHandler& handler) : handler_(handler) {}

  // dividend / divisor, in double precision. A zero divisor is a division
  // by zero, or an invalid operation when the dividend is zero too.
  double checked_quotient(double dividend, double divisor) const;

  // `value` rounded to single precision, as every stored real is. A finite
  // value too large for single precision is an overflow.
  float store_single(double value) const;

 private:
  FaultHandler& handler_;
};

}  // namespace kokbul
