#include "runtime/floating_point.h"

#include <array>
#include <cfenv>
#include <cmath>

namespace kokbul {
namespace {

struct FaultEntry {
  FaultKind kind;
  FaultReport report;
};

constexpr std::array<FaultEntry, 3> fault_reports = {{
    {FaultKind::invalid, {6101, "floating-point error: invalid"}},
    {FaultKind::divide_by_zero, {6103, "floating-point error: divide by zero"}},
    {FaultKind::overflow, {6104, "floating-point error: overflow"}},
}};

}  // namespace

FaultReport fault_report(FaultKind kind) {
  for (const FaultEntry& entry : fault_reports) {
    if (entry.kind == kind) return entry.report;
  }
  return {};
}

void install_floating_point_trap() {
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
