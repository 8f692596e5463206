#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/compiler_switches.h"
#include "conversions/detail/extended_to_double.h"
#include "conversions/detail/uint128.h"
#include "conversions/detail/wide_powers_of_ten.h"

namespace kokbul::detail {

// The scaling in the extended format (scale_by_power_of_ten, then
// round_to_double) fixes every result, and it takes one to three products
// of 80-bit significands and their rounding. Most of the time far less
// settles the same result: m × 10^q estimated from one 64 × 128-bit product
// with a power of ten cut to 128 bits, when the estimate does not lie close
// to a place where the rounding changes.
//
// How close is close: for the leading 64 bits of the mantissa (which the
// scaling keeps whole) and an exponent of at most three octal digits
// (|q| <= 342), the extended value is within 2^-73 of m × 10^q, relative: each of at most three
// products loses less than 2^-76 in the carries of its lowest word products and 2^-79 in its
// rounding to 80 bits, each table power is rounded to 80 bits. The estimate is within 2^-125. So
// the extended value lies within 2^55 units of the estimate's 128-bit significand, and the rounding
// of both is the same unless the estimate's cut-off part lies within 2^59 units (a margin of 16
// times) of a half unit or of a whole one. Near a half the extended value's own rounding decides;
// near a whole unit m × 10^q is at, or all but at, a double, and the estimate settles it only when
// m × 10^q is that double exactly (exact_double below takes the usual such cases first): the
// extended value, however near, rounds to it.
namespace wide_estimate {

inline constexpr int significand_bits = 128;
// The bits below a double's 53 in the 128-bit significand.
inline constexpr int normal_cut_bits = significand_bits - double_significand_bits;
inline constexpr int margin_bits = 59;
// 2^53: integers below it are doubles.
inline constexpr std::uint64_t exact_integer_limit = std::uint64_t{1} << double_significand_bits;

// floor(q × log2(10)) for the table's exponents, as its generator checks.
constexpr int binary_exponent_of_ten(int q) { return (q * 217706) >> 16; }

// The inverse of an odd number modulo 2^64, by Newton's iteration: each
// step doubles the correct low bits, from the 3 that an odd number is
// its own inverse to.
constexpr std::uint64_t inverse_modulo_two_to_64(std::uint64_t odd) {
  std::uint64_t inverse = odd;
  for (int step = 0; step < 5; ++step) inverse *= 2 - odd * inverse;
  return inverse;
}

// 5^n for n up to 27, the highest below 2^64, with what tests a division
// by it: m is a multiple of the odd 5^n exactly when m × inverse, modulo
// 2^64, is at most (2^64 − 1) / 5^n, and the product is then the quotient.
// For n up to 22 (5^22 < 2^53), m × 5^n is below 2^53 when m is at most
// exact_factor_limit.
struct PowerOfFive {
  std::uint64_t power;
  std::uint64_t inverse;
  std::uint64_t largest_quotient;
  std::uint64_t exact_factor_limit;
};

inline constexpr int largest_power_of_five = 27;
inline constexpr int largest_exact_power_of_five = 22;

constexpr std::array<PowerOfFive, largest_power_of_five + 1> powers_of_five() {
  std::array<PowerOfFive, largest_power_of_five + 1> powers{};
  std::uint64_t power = 1;
  for (PowerOfFive& entry : powers) {
    entry = {power, inverse_modulo_two_to_64(power),
             std::numeric_limits<std::uint64_t>::max() / power, (exact_integer_limit - 1) / power};
    power *= 5;
  }
  return powers;
}

inline constexpr std::array<PowerOfFive, largest_power_of_five + 1> five_powers = powers_of_five();

// The double `integer` × 2^exponent, for an integer from 1 to 2^53 − 1 and a
// result in the normal range: the conversion is exact, and the power of two
// goes into the exponent field.
inline double exact_scaled(std::uint64_t integer, int exponent) {
  const std::uint64_t bits = kokbul::bit_cast<std::uint64_t>(static_cast<double>(integer));
  return kokbul::bit_cast<double>(
      bits + (static_cast<std::uint64_t>(exponent) << (double_significand_bits - 1)));
}

}  // namespace wide_estimate

// m × 10^q for a nonzero m when it is a double exactly, in the cases that
// come typed: m × 5^q below 2^53 (q >= 0), or m a multiple of 5^-q with a
// quotient below 2^53 (q < 0). The extended value, however near, rounds to
// that double, so it is the result. Other exact values are left to the
// estimate and the scaling.
inline std::optional<double> exact_double(std::uint64_t m, int q) {
  using namespace wide_estimate;
  if (q >= 0) {
    if (q > largest_exact_power_of_five) return std::nullopt;
    const PowerOfFive& five = five_powers[static_cast<std::size_t>(q)];
    if (m > five.exact_factor_limit) return std::nullopt;
    return exact_scaled(m * five.power, q);
  }
  if (-q > largest_power_of_five) return std::nullopt;
  const PowerOfFive& five = five_powers[static_cast<std::size_t>(-q)];
  const std::uint64_t quotient = m * five.inverse;
  if (quotient > five.largest_quotient || quotient >= exact_integer_limit) return std::nullopt;
  return exact_scaled(quotient, q);
}

// m × 2^shift × 10^q rounded as round_to_double rounds the scaled extended
// value, for a nonzero m (the extended scaling keeps the leading 64 bits of
// a longer mantissa; `shift` counts the bits it drops); nothing when the
// estimate cannot settle it (see above) or q is beyond the table.
inline std::optional<RoundedDouble> round_by_wide_estimate(std::uint64_t m, int shift, int q) {
  using namespace wide_estimate;
  if (q < smallest_wide_power || q > largest_wide_power) return std::nullopt;
  const WidePower& power = wide_powers_of_ten[static_cast<std::size_t>(q - smallest_wide_power)];
  const int leading_zeros = std::countl_zero(m);
  const std::uint64_t normalized = m << leading_zeros;
  // The leading 128 bits of the 192-bit product, in [2^126, 2^128).
  uint128 estimate = static_cast<uint128>(normalized) * power.high +
                     ((static_cast<uint128>(normalized) * power.low) >> 64);
  // m × 2^shift × 10^q is about estimate × 2^scale.
  int scale = 64 + binary_exponent_of_ten(q) - (significand_bits - 1) - leading_zeros + shift;
  if (estimate >> (significand_bits - 1) == 0) {
    estimate <<= 1;
    --scale;
  }
  // m × 2^shift × 10^q lies in [2^power_of_two, 2^(power_of_two + 1)).
  const int power_of_two = scale + significand_bits - 1;
  if (power_of_two > double_highest_exponent)
    return RoundedDouble{std::numeric_limits<double>::infinity(), true, false};
  const int below_normal = power_of_two < double_lowest_normal_exponent
                               ? double_lowest_normal_exponent - power_of_two
                               : 0;
  const int cut_bits = normal_cut_bits + below_normal;
  const uint128 margin = uint128{1} << margin_bits;
  if (cut_bits > significand_bits) {
    // Below 2^-1075 the result is zero, unless the extended value may
    // reach 2^-1075 and round up to the smallest subnormal.
    const uint128 all_ones = uint128{0} - 1;
    if (cut_bits == significand_bits + 1 && estimate > all_ones - margin) return std::nullopt;
    return RoundedDouble{0.0, false, true};
  }

  // Every bit is cut off from 2^-1075 to 2^-1074.
  const bool all_cut = cut_bits == significand_bits;
  const uint128 cut_part =
      all_cut ? estimate : estimate & ((uint128{1} << (all_cut ? 0 : cut_bits)) - 1);
  const uint128 half = uint128{1} << (cut_bits - 1);
  // Within the margin of a multiple of half a unit: of half a unit, or of
  // a double.
  if (((cut_part + margin) & (half - 1)) < 2 * margin) return std::nullopt;

  const std::uint64_t kept =
      (all_cut ? 0 : static_cast<std::uint64_t>(estimate >> cut_bits)) + (cut_part > half ? 1 : 0);
  if (below_normal == 0) {
    // As in round_to_double: the implicit bit adds one to the exponent
    // field, a carry out of the 53 bits one more.
    const std::uint64_t bits = (static_cast<std::uint64_t>(power_of_two + double_exponent_bias - 1)
                                << (double_significand_bits - 1)) +
                               kept;
    constexpr std::uint64_t infinity_bits =
        kokbul::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
    if (bits >= infinity_bits)
      return RoundedDouble{std::numeric_limits<double>::infinity(), true, false};
    return RoundedDouble{kokbul::bit_cast<double>(bits), false, false};
  }
  constexpr std::uint64_t implicit_bit = std::uint64_t{1} << (double_significand_bits - 1);
  return RoundedDouble{kokbul::bit_cast<double>(kept), false, kept < implicit_bit};
}

}  // namespace kokbul::detail
