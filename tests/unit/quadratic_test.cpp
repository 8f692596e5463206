/*
 * Checks solve_quadratic against worked equations compared by bit pattern, an equation with no
 * real roots, and coefficients whose arithmetic faults. The solver hands back the roots and the
 * discriminant through references and the square root through a QuadraticWork, so the tests
 * preload these with marker values to see what it wrote. A fault ends the calculation, and
 * math_report_of turns it into the report text that is compared.
 */
#include "solver/quadratic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "base/compiler_switches.h"
#include "tests/support/trapping_arithmetic.h"

namespace kokbul {
namespace {

std::uint32_t bits(float value) { return kokbul::bit_cast<std::uint32_t>(value); }

struct QuadraticCase {
  float a, b, c;
  // first_root adds the square root and second_root subtracts it, whichever is larger: -1, 0, 4
  // gives (4 - 0) / -2 = -2 first, then 2. The zero signs matter too: for 1, -1.0E4, 1 the second
  // root is -0, which -(b + sqrt) gives and -b - sqrt would not.
  float discriminant, sqrt_discriminant, first_root, second_root;
};

// Worked examples, compared bit for bit (so -0 is not 0).
constexpr QuadraticCase quadratic_cases[] = {
    {1.0F, -3.0F, 2.0F, 1.0F, 1.0F, 2.0F, 1.0F},
    {2.0F, 5.0F, -3.0F, 49.0F, 7.0F, 0.5F, -3.0F},
    {-1.0F, 0.0F, 4.0F, 16.0F, 4.0F, -2.0F, 2.0F},
    {1.0F, 2.0F, 1.0F, 0.0F, 0.0F, -1.0F, -1.0F},
    {3.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, -0.0F},
    {1.0F, 0.0F, -2.0F, 8.0F, 2.8284270763397217F, 1.4142135381698608F, -1.4142135381698608F},
    // b² dwarfs 4ac: the small root loses all its digits, as the textbook
    // formula does.
    {1.0F, 1.0E4F, 1.0F, 1.0E8F, 1.0E4F, 0.0F, -1.0E4F},
    {1.0F, -1.0E4F, 1.0F, 1.0E8F, 1.0E4F, 1.0E4F, -0.0F},
    // The discriminant underflows to -0, which is not negative.
    {1.0E-30F, 0.0F, 1.0E-30F, -0.0F, -0.0F, -0.0F, -0.0F},
};

TEST(SolveQuadratic, WorkedExamplesBitForBit) {
  const testing::TrappingArithmetic arithmetic;
  for (const QuadraticCase& q : quadratic_cases) {
    SCOPED_TRACE(::testing::Message() << q.a << " " << q.b << " " << q.c);
    QuadraticWork work;
    // No expected value is 99, so an output the solver leaves unwritten fails the comparison.
    float first = 99.0F;
    float second = 99.0F;
    float discriminant = 99.0F;
    solve_quadratic(arithmetic, q.a, q.b, q.c, first, second, discriminant, work);
    EXPECT_EQ(bits(discriminant), bits(q.discriminant));
    EXPECT_EQ(bits(work.sqrt_discriminant), bits(q.sqrt_discriminant));
    EXPECT_EQ(bits(first), bits(q.first_root));
    EXPECT_EQ(bits(second), bits(q.second_root));
  }
}

// 0 - 4 * 1 * 1 = -4: the discriminant is still stored, while 5, 6 and 7 must survive.
TEST(SolveQuadratic, NegativeDiscriminantLeavesRootsAndSquareRootAsTheyWere) {
  const testing::TrappingArithmetic arithmetic;
  QuadraticWork work{5.0F};
  float first = 6.0F;
  float second = 7.0F;
  float discriminant = 0.0F;
  solve_quadratic(arithmetic, 1.0F, 0.0F, 1.0F, first, second, discriminant, work);
  EXPECT_EQ(discriminant, -4.0F);
  EXPECT_EQ(work.sqrt_discriminant, 5.0F);
  EXPECT_EQ(first, 6.0F);
  EXPECT_EQ(second, 7.0F);
}

struct QuadraticFault {
  float a, b, c;
  const char* report;
};

TEST(SolveQuadratic, FaultsEndTheRunWithTheirMathReport) {
  // With a = 0 and b = -1 the numerator is 1 + 1 = 2, over zero. In the last row b * b is 1.0E40,
  // beyond the largest single of about 3.4E38.
  const QuadraticFault faults[] = {
      {0.0F, -1.0F, 1.0F, "M6103: MATH\r\n- floating-point error: divide by zero"},
      // sqrt(1) - 1 = 0 over 2a = 0.
      {0.0F, 1.0F, 1.0F, "M6101: MATH\r\n- floating-point error: invalid"},
      {1.0F, 1.0E20F, 1.0F, "M6104: MATH\r\n- floating-point error: overflow"},
  };
  const testing::TrappingArithmetic arithmetic;
  for (const QuadraticFault& fault : faults) {
    QuadraticWork work;
    float first = 0.0F;
    float second = 0.0F;
    float discriminant = 0.0F;
    EXPECT_EQ(testing::math_report_of([&] {
                solve_quadratic(arithmetic, fault.a, fault.b, fault.c, first, second, discriminant,
                                work);
              }),
              fault.report);
  }
}

}  // namespace
}  // namespace kokbul
