#include "solver/cubic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/compiler_switches.h"
#include "solver/quadratic.h"
#include "tests/support/trapping_arithmetic.h"

namespace kokbul {
namespace {

std::uint32_t bits(float value) { return kokbul::bit_cast<std::uint32_t>(value); }

// The stop tolerance: the single nearest to 1.0E-7.
constexpr double tolerance = 1.0000000116860974E-07;

struct CubicCase {
  float a, b, c, d;
  std::uint32_t iterations;
  float root;
  float deflated_b, deflated_c;
  float discriminant;
  float root2, root3;  // compared only when the discriminant is not negative
};

// Worked examples of the whole degree-3 road: root, deflation, quadratic.
const CubicCase cubic_cases[] = {
    {1, -6, 11, -6, 1, 1.0F, -5.0F, 6.0F, 1.0F, 3.0F, 2.0F},
    {2, -3, -11, 6, 4, 0.5F, -2.0F, -12.0F, 100.0F, 3.0F, -2.0F},
    {1, 0, 0, -8, 7, 2.0F, 2.0F, 4.0F, -12.0F, 0, 0},
    // f' vanishes at 1: the start moves to 2 first.
    {1, 0, -3, 1, 6, 1.5320888757705688F, 1.5320888757705688F, -0.6527037024497986F,
     4.95811128616333F, 0.34729641675949097F, -1.879385232925415F},
    // A triple root, approached slowly.
    {1, -3, 3, -1, 30, 1.0000081062316895F, -1.9999918937683105F, 0.9999918937683105F,
     6.571099220309407E-11F, 1.0F, 0.9999918937683105F},
};

TEST(FindCubicRoot, WorkedExamplesBitForBit) {
  const testing::TrappingArithmetic arithmetic;
  for (const CubicCase& q : cubic_cases) {
    SCOPED_TRACE(::testing::Message() << q.a << " " << q.b << " " << q.c << " " << q.d);
    SolverState state;
    state.coef_a = q.a;
    state.coef_b = q.b;
    state.coef_c = q.c;
    state.coef_d = q.d;
    NewtonWork work;
    state.root1 =
        find_cubic_root(arithmetic, state.coef_a, state.coef_b, state.coef_c, state.coef_d, work);
    EXPECT_EQ(bits(state.root1), bits(q.root));
    EXPECT_EQ(bits(work.newton_x), bits(q.root));
    EXPECT_EQ(work.iterations, q.iterations);
    EXPECT_LE(static_cast<double>(work.newton_step), tolerance);

    deflate_cubic(arithmetic, state);
    EXPECT_EQ(bits(state.coef_b), bits(q.deflated_b));
    EXPECT_EQ(bits(state.coef_c), bits(q.deflated_c));
    EXPECT_EQ(state.coef_d, q.d);

    QuadraticWork quadratic;
    solve_quadratic(arithmetic, state.coef_a, state.coef_b, state.coef_c, state.root2, state.root3,
                    state.discriminant, quadratic);
    EXPECT_EQ(bits(state.discriminant), bits(q.discriminant));
    if (q.discriminant >= 0.0F) {
      EXPECT_EQ(bits(state.root2), bits(q.root2));
      EXPECT_EQ(bits(state.root3), bits(q.root3));
    }
  }
}

TEST(FindCubicRoot, AStepOfExactlyTheToleranceStops) {
  // x³ − x² + t from x = 1, t the single nearest to 1.0E-7: f = t and f' = 1,
  // and 1 − t is exact in double, so the first step is t itself.
  const testing::TrappingArithmetic arithmetic;
  NewtonWork work;
  EXPECT_EQ(find_cubic_root(arithmetic, 1.0F, -1.0F, 0.0F, 1.0E-7F, work), 1.0F);
  EXPECT_EQ(work.iterations, 1U);
  EXPECT_EQ(static_cast<double>(work.newton_step), tolerance);
}

TEST(FindCubicRoot, StoresTheWorkValuesOfTheLastIterate) {
  const testing::TrappingArithmetic arithmetic;
  NewtonWork work;
  EXPECT_EQ(find_cubic_root(arithmetic, 1.0F, -6.0F, 11.0F, -6.0F, work), 1.0F);
  EXPECT_EQ(work.newton_f, 0.0F);
  EXPECT_EQ(work.newton_df, 2.0F);
  EXPECT_EQ(work.newton_step, 0.0F);
}

TEST(FindCubicRoot, ReturnsTheIterateBeforeTheLastCorrection) {
  const testing::TrappingArithmetic arithmetic;
  struct Case {
    float a, b, c, d;
    std::uint32_t iterations;
    float root;
  };
  // For x³ + x the last correction would land exactly on 0.
  const Case cases[] = {{1, 0, 1, 0, 0, 7.300365214148001E-20F},
                        {1, 0, 0, 0, 39, 2.0348483076304547E-07F}};
  for (const Case& q : cases) {
    NewtonWork work;
    const float root = find_cubic_root(arithmetic, q.a, q.b, q.c, q.d, work);
    EXPECT_EQ(bits(root), bits(q.root));
    if (q.iterations != 0) {
      EXPECT_EQ(work.iterations, q.iterations);
    }
  }
}

// Iterations that can never meet the stop rule still give a real root: the
// single nearest to the root of the cubic.
TEST(FindCubicRoot, CyclingAndStallingIterationsFallBackToARealRoot) {
  const testing::TrappingArithmetic arithmetic;
  struct Case {
    const char* what;
    float a, b, c, d;
    double exact_root;
    float f;  // the cubic at the single nearest to the root
  };
  const Case cases[] = {
      {"x goes 1, 0, 1, 0, ...", 1, 0, -2, 2, -1.7692923542386314, -0x1.5e93p-29F},
      {"settles beside the cube root of 100", 1, 0, 0, -100, 4.6415888336127789, -0x1.3c049ep-17F},
  };
  for (const Case& q : cases) {
    SCOPED_TRACE(q.what);
    NewtonWork work;
    const float root = find_cubic_root(arithmetic, q.a, q.b, q.c, q.d, work);
    EXPECT_EQ(bits(root), bits(static_cast<float>(q.exact_root)));
    EXPECT_EQ(bits(work.newton_x), bits(root));
    EXPECT_EQ(bits(work.newton_f), bits(q.f));
  }
}

// With a = 0 the iteration works on a quadratic, here x² + 3 without a real
// root: x goes 1, -1, 1, ... and the point where the cycle begins is
// returned with f, f' and the step evaluated there.
TEST(FindCubicRoot, QuadraticWithoutRealRootReturnsWhereTheCycleBegins) {
  const testing::TrappingArithmetic arithmetic;
  NewtonWork work;
  EXPECT_EQ(find_cubic_root(arithmetic, 0.0F, 1.0F, 0.0F, 3.0F, work), 1.0F);
  EXPECT_EQ(work.newton_x, 1.0F);
  EXPECT_EQ(work.newton_f, 4.0F);
  EXPECT_EQ(work.newton_df, 2.0F);
  EXPECT_EQ(work.newton_step, 2.0F);
}

// The iterates may wander before they cycle: the first repeated value is
// where they enter the cycle, not where they started.
TEST(FindCubicRoot, CycleEntryAfterATail) {
  const testing::TrappingArithmetic arithmetic;
  struct Case {
    float b, c, d;
    float entry;
    float f, df;  // there, both exact
  };
  const Case cases[] = {
      {1, 1, 1, 0.0F, 1.0F, 1.0F},  // 1, then 0, -1, 0, -1, ...
      // 345 points, then a cycle of 31; the entry is -7529/4096.
      {2, 5, 5, -1.838134765625F, 2.566804885864258F, -2.3525390625F},
  };
  for (const Case& q : cases) {
    NewtonWork work;
    EXPECT_EQ(find_cubic_root(arithmetic, 0.0F, q.b, q.c, q.d, work), q.entry);
    EXPECT_EQ(work.newton_f, q.f);
    EXPECT_EQ(work.newton_df, q.df);
  }
}

struct FlatCubic {
  float d;
  const char* report;
};

// f' is zero everywhere: there is no start point, and the Newton step's
// division by that zero is what the run reports.
TEST(FindCubicRoot, ZeroDerivativeEverywhereEndsTheRun) {
  const FlatCubic cases[] = {{0.0F, "M6101: MATH\r\n- floating-point error: invalid"},
                             {5.0F, "M6103: MATH\r\n- floating-point error: divide by zero"}};
  const testing::TrappingArithmetic arithmetic;
  for (const FlatCubic& q : cases) {
    NewtonWork work;
    EXPECT_EQ(
        testing::math_report_of([&] { find_cubic_root(arithmetic, 0.0F, 0.0F, 0.0F, q.d, work); }),
        q.report);
  }
}

TEST(FindCubicRoot, FaultsOfTheIterationEndTheRun) {
  struct Case {
    float a, b, c, d;
    const char* report;
  };
  const Case cases[] = {
      // The first correction lands on 0, where f = f' = 0.
      {1, -2, 0, 0, "M6101: MATH\r\n- floating-point error: invalid"},
      {1, 3.0E38F, 0, 0, "M6104: MATH\r\n- floating-point error: overflow"},
  };
  const testing::TrappingArithmetic arithmetic;
  for (const Case& q : cases) {
    NewtonWork work;
    EXPECT_EQ(
        testing::math_report_of([&] { find_cubic_root(arithmetic, q.a, q.b, q.c, q.d, work); }),
        q.report);
  }
}

}  // namespace
}  // namespace kokbul
