#include "runtime/floating_point.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <string_view>

#include "runtime/run_time.h"

namespace kokbul {
namespace {

constexpr int first_fault_number = 6101;

constexpr std::array<std::string_view, 6> fault_messages = {
    "floating-point error: invalid",        "floating-point error: denormal",
    "floating-point error: divide by zero", "floating-point error: overflow",
    "floating-point error: underflow",      "floating-point error: inexact",
};

}  // namespace

void install_floating_point_trap() {
  // The default environment is round to nearest with every fault masked and
  // no flush to zero, on x86-64 and on aarch64 alike.
  std::fesetenv(FE_DFL_ENV);
  std::feclearexcept(FE_ALL_EXCEPT);
}

void on_floating_point_trap(FaultKind kind) {
  const auto index = static_cast<int>(kind);
  write_error_report(first_fault_number + index, fault_messages[static_cast<std::size_t>(index)],
                     StatementKind::math);
}

double checked_quotient(double dividend, double divisor) {
  if (divisor == 0.0) {
    on_floating_point_trap(dividend == 0.0 ? FaultKind::invalid : FaultKind::divide_by_zero);
  }
  return dividend / divisor;
}

float store_single(double value) {
  const auto stored = static_cast<float>(value);
  if (std::isinf(stored)) on_floating_point_trap(FaultKind::overflow);
  return stored;
}

}  // namespace kokbul
