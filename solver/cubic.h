#pragma once

#include <cstdint>

#include "runtime/floating_point.h"
#include "solver/solver_state.h"

namespace kokbul {

// The work values of Newton's iteration, kept from call to call.
struct NewtonWork {
  float newton_x = 0.0F;         // the current iterate; on return, the root returned
  float newton_f = 0.0F;         // f at the last iterate
  float newton_df = 0.0F;        // f' at the last iterate
  float newton_step = 0.0F;      // the size of the last correction
  std::uint32_t iterations = 0;  // Newton steps evaluated by the last call
};

// One real root of a·x³ + b·x² + c·x + d by Newton's iteration from x = 1.
// Iterations that stall or cycle, and so can never meet the stop rule, are
// recognised: for a cubic the root then comes from bisection, for a = 0 the
// point where the iterates enter their cycle is returned.
float find_cubic_root(const CheckedArithmetic& arithmetic, float a, float b, float c, float d,
                      NewtonWork& work);

// Divides x - root1 out of the cubic: coef_b and coef_c become those of the
// remaining quadratic coef_a·x² + coef_b·x + coef_c.
void deflate_cubic(const CheckedArithmetic& arithmetic, SolverState& state);

}  // namespace kokbul
