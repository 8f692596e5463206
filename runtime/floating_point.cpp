#include "runtime/floating_point.h"

#include <cfenv>
#include <cmath>

namespace kokbul {

void set_floating_point_environment() {
  // The default environment is round to nearest with every fault masked and
  // no flush to zero, on x86-64 and on aarch64 alike.
  std::fesetenv(FE_DFL_ENV);
  std::feclearexcept(FE_ALL_EXCEPT);
}

double CheckedArithmetic::checked_quotient(double dividend, double divisor) const {
  if (divisor == 0.0) {
    handler_.on_floating_point_trap(dividend == 0.0 ? FaultKind::invalid
                                                    : FaultKind::divide_by_zero);
  }
  return dividend / divisor;
}

float CheckedArithmetic::store_single(double value) const {
  const auto stored = static_cast<float>(value);
  if (std::isinf(stored)) handler_.on_floating_point_trap(FaultKind::overflow);
  return stored;
}

}  // namespace kokbul
