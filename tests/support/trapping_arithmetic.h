#pragma once

#include <string>

#include "runtime/floating_point.h"

namespace kokbul::testing {

// Thrown where the run would have ended with a fault's MATH report.
struct TrappedFault {
  FaultKind kind;
};

// The numerical routines' checks with nothing but a thrown fault behind
// them: no run-time, no console.
class TrappingArithmetic final : public FaultHandler {
 public:
  TrappingArithmetic() = default;
  TrappingArithmetic(const TrappingArithmetic&) = delete;
  TrappingArithmetic& operator=(const TrappingArithmetic&) = delete;

  void on_floating_point_trap(FaultKind kind) override { throw TrappedFault{kind}; }
  operator const CheckedArithmetic&() const { return arithmetic_; }

 private:
  CheckedArithmetic arithmetic_{*this};
};

// The number, kind and message of the report that ends the run when `body`
// faults ("M6103: MATH\r\n- floating-point error: divide by zero"), or an
// empty text when it does not.
template <typename Body>
std::string math_report_of(Body body) {
  try {
    body();
  } catch (const TrappedFault& fault) {
    const Report& report = report_of(fault_error(fault.kind));
    return "M" + std::to_string(report.number) + ": MATH\r\n- " + std::string(report.message);
  }
  return {};
}

}  // namespace kokbul::testing
