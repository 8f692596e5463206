#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <random>

#include "base/compiler_switches.h"
#include "conversions/detail/extended_scaling.h"
#include "conversions/detail/extended_to_double.h"
#include "conversions/detail/uint128.h"
#include "conversions/detail/wide_estimate.h"

namespace kokbul {
namespace {

using detail::RoundedDouble;
using detail::uint128;

RoundedDouble scaled(uint128 mantissa, int exponent) {
  return detail::round_to_double(detail::scale_by_power_of_ten(mantissa, exponent));
}

// The estimate for a mantissa of up to 80 bits, from its leading 64 as the
// scaling keeps them when it multiplies.
std::optional<RoundedDouble> estimated(uint128 mantissa, int exponent) {
  const auto upper = static_cast<std::uint64_t>(mantissa >> 64);
  const int dropped_bits = upper == 0 ? 0 : 64 - std::countl_zero(upper);
  return detail::round_by_wide_estimate(static_cast<std::uint64_t>(mantissa >> dropped_bits),
                                        dropped_bits, exponent);
}

void expect_same(const RoundedDouble& settled, const RoundedDouble& expected, uint128 mantissa,
                 int exponent) {
  EXPECT_EQ(kokbul::bit_cast<std::uint64_t>(settled.value),
            kokbul::bit_cast<std::uint64_t>(expected.value))
      << static_cast<std::uint64_t>(mantissa >> 64) << ":" << static_cast<std::uint64_t>(mantissa)
      << " E" << exponent;
  EXPECT_EQ(settled.overflow, expected.overflow) << exponent;
  EXPECT_EQ(settled.underflow, expected.underflow) << exponent;
}

int random_exponent(std::mt19937_64& random) {
  constexpr int count = detail::largest_wide_power - detail::smallest_wide_power + 1;
  return detail::smallest_wide_power + static_cast<int>(random() % count);
}

// Wherever the estimate settles a result, over the table's whole range,
// from the overflow down to zero, it is the scaling's.
TEST(WideEstimate, SettlesOnlyWhatTheExtendedScalingGives) {
  std::mt19937_64 random(20261218);
  int settled_count = 0;
  constexpr int trials = 300000;
  for (int trial = 0; trial < trials; ++trial) {
    uint128 mantissa = random() >> (random() % 64);
    if (trial % 4 == 0) mantissa = (mantissa << 16) | (random() & 0xFFFF);  // up to 80 bits
    if (mantissa == 0) mantissa = 1;
    int exponent = random_exponent(random);
    if (mantissa >> 64 != 0 && exponent == 0) exponent = 1;
    const std::optional<RoundedDouble> settled = estimated(mantissa, exponent);
    if (!settled) continue;
    ++settled_count;
    expect_same(*settled, scaled(mantissa, exponent), mantissa, exponent);
  }
  // It is worth having only if it settles nearly everything (here short
  // mantissas are common, and powers of ten are left to the exact doubles).
  EXPECT_GT(settled_count, trials * 95 / 100);
}

// At an exact half the scaling rounds toward zero; the estimate cannot see
// which side of the half the extended value lies, and leaves it.
TEST(WideEstimate, LeavesExactHalvesToTheScaling) {
  std::mt19937_64 random(5);
  constexpr std::uint64_t two_to_53 = std::uint64_t{1} << 53;
  for (int trial = 0; trial < 2000; ++trial) {
    // An odd 54-bit w is halfway between two doubles; so are w × 10^n / 5^n
    // and w × 5^n / 10^n.
    const std::uint64_t w = two_to_53 | random() % two_to_53 | 1;
    EXPECT_FALSE(estimated(w, 0)) << w;
    for (int n = 1; n <= 4; ++n) {
      std::uint64_t five_to_n = 1;
      for (int k = 0; k < n; ++k) five_to_n *= 5;
      EXPECT_FALSE(estimated(uint128{w} * five_to_n, -n)) << w << " E-" << n;
      const std::uint64_t odd = (w / five_to_n) | 1;
      const std::uint64_t product = odd * five_to_n;
      if (product >= two_to_53 && product < 2 * two_to_53) {
        EXPECT_FALSE(estimated(odd, n)) << odd << " E" << n;
      }
    }
  }
}

// The values typed as exact doubles: integers, and decimals that are
// binary fractions.
TEST(WideEstimate, ExactDoublesAreTheScaledValues) {
  std::mt19937_64 random(7);
  for (int trial = 0; trial < 20000; ++trial) {
    const std::uint64_t m = (random() >> (11 + random() % 53)) | 1;
    for (const int q : {0, 1, 3, 22, -1, -2, -7, -27}) {
      // A multiple of 5^-q makes an exact fraction.
      std::uint64_t candidate = m;
      for (int k = 0; k < -q && candidate < (std::uint64_t{1} << 60); ++k) candidate *= 5;
      const std::optional<double> exact = detail::exact_double(candidate, q);
      if (!exact) continue;
      expect_same({*exact, false, false}, scaled(candidate, q), candidate, q);
    }
  }
  EXPECT_EQ(detail::exact_double(15, -1), 1.5);
  EXPECT_EQ(detail::exact_double(15, 2), 1500.0);
  EXPECT_EQ(detail::exact_double(7125, -3), 7.125);
  EXPECT_FALSE(detail::exact_double(314, -2));  // 3.14 is no binary fraction
  EXPECT_FALSE(detail::exact_double(std::uint64_t{1} << 53, 0));
}

}  // namespace
}  // namespace kokbul
