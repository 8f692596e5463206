#pragma once

#include <cstdint>

namespace kokbul {

// The dialogue's variables for the one run; all zero at start. A target
// that an input statement leaves unchanged keeps its zero.
struct SolverState {
  std::int32_t degree = 0;
  float coef_a = 0.0F;
  float coef_b = 0.0F;  // degree 3: replaced by the deflated quadratic's B
  float coef_c = 0.0F;  // degree 3: replaced by the deflated quadratic's C
  float coef_d = 0.0F;
  float root1 = 0.0F;
  float root2 = 0.0F;
  float root3 = 0.0F;
  float discriminant = 0.0F;
};

}  // namespace kokbul
