#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "base/compiler_switches.h"
#include "solver/cubic.h"
#include "tests/support/trapping_arithmetic.h"

namespace kokbul {
namespace {

std::uint32_t bits(float value) { return kokbul::bit_cast<std::uint32_t>(value); }

// Cubics whose slope 3a + 2b + c vanishes at the start x = 1, so the start
// moves to the first of 2, 3, ... where it does not: once, or twice when
// f' is also zero at 2. A start left on a flat point divides by zero, and a
// search that never finds its point never ends (the test's timeout fails
// it).
struct FlatStartCase {
  float a, b, c, d;
  float root;
  std::uint32_t iterations;
};

TEST(FindCubicRootFlatStart, StartsAtTheFirstIntegerWhereTheSlopeIsNotZero) {
  const FlatStartCase cases[] = {
      // 2(x − 1)²(x − 2.5): f' = 6(x − 1)(x − 2), so the start is 3.
      {2, -9, 12, -5, 2.5F, 6},
      // f' = 3(x − 1)(x − 2) again, the other roots elsewhere.
      {1, -4.5F, 6, -1, 0.19355607032775879F, 12},
      // a = 0: the quadratic x² − 2x, whose root 2 is the moved start itself.
      {0, 1, -2, 0, 2.0F, 1},
      {0, -3, 6, 1, 2.1547005176544189F, 4},
      // x² − 2x + 5 has no real root: the iterates' cycle is entered.
      {0, 1, -2, 5, 2.4234251976013184F, 32559},
  };
  const testing::TrappingArithmetic arithmetic;
  for (const FlatStartCase& q : cases) {
    SCOPED_TRACE(::testing::Message() << q.a << " " << q.b << " " << q.c << " " << q.d);
    NewtonWork work;
    std::uint32_t root_bits = 0;
    EXPECT_EQ(testing::math_report_of(
                  [&] { root_bits = bits(find_cubic_root(arithmetic, q.a, q.b, q.c, q.d, work)); }),
              "");
    EXPECT_EQ(root_bits, bits(q.root));
    EXPECT_EQ(work.iterations, q.iterations);
  }
}

TEST(FindCubicRootFlatStart, AMovedStartOnAnotherFlatPointStillEndsTheRun) {
  // (x − 1)(x − 3) is f'/3 of x³ − 6x² + 9x + 1: from the start 2 the first
  // step lands on 3, where f' is zero again.
  const testing::TrappingArithmetic arithmetic;
  NewtonWork work;
  EXPECT_EQ(testing::math_report_of([&] { find_cubic_root(arithmetic, 1, -6, 9, 1, work); }),
            "M6103: MATH\r\n- floating-point error: divide by zero");
}

}  // namespace
}  // namespace kokbul
