#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "base/compiler_switches.h"
#include "conversions/detail/extended_float.h"
#include "conversions/detail/uint128.h"

namespace kokbul::detail {

// A positive extended value rounded to double precision.
struct RoundedDouble {
  double value = 0.0;
  bool overflow = false;
  bool underflow = false;  // the result is subnormal or zero
};

inline constexpr int double_significand_bits = 53;
inline constexpr int double_exponent_bias = 1023;
inline constexpr int double_lowest_normal_exponent = -1022;
inline constexpr int double_highest_exponent = 1023;

// Rounds to 53 bits, or to fewer below the normal range: up when the part
// cut off is more than half a unit of the last place, otherwise down, so an
// exact half goes toward zero.
constexpr RoundedDouble round_to_double(ExtendedFloat value) {
  // value = significand × 2^(exponent − bias − 79), in [2^power, 2^(power+1)).
  const int power = value.exponent - extended_exponent_bias;
  if (power > double_highest_exponent)
    return {std::numeric_limits<double>::infinity(), true, false};
  constexpr int normal_cut_bits = extended_significand_bits - double_significand_bits;
  constexpr int high_cut_bits = normal_cut_bits - word_bits;
  constexpr std::uint64_t one = 1;
  if (power >= double_lowest_normal_exponent) {
    const std::uint64_t cut_part =
        ((value.high & ((one << high_cut_bits) - 1)) << word_bits) | value.low;
    std::uint64_t kept = value.high >> high_cut_bits;
    if (cut_part > (one << (normal_cut_bits - 1))) ++kept;
    // The implicit bit adds one to the exponent field, and a carry out of
    // the 53 bits adds one more, which is the right result as well.
    const std::uint64_t bits = (static_cast<std::uint64_t>(power + double_exponent_bias - 1)
                                << (double_significand_bits - 1)) +
                               kept;
    constexpr std::uint64_t infinity_bits =
        kokbul::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
    if (bits >= infinity_bits) return {std::numeric_limits<double>::infinity(), true, false};
    return {kokbul::bit_cast<double>(bits), false, false};
  }

  const int cut_bits = normal_cut_bits + double_lowest_normal_exponent - power;
  // Below 2^-1075 even the whole significand is less than half of the
  // smallest subnormal.
  if (cut_bits > extended_significand_bits) return {0.0, false, true};
  const uint128 significand = (static_cast<uint128>(value.high) << word_bits) | value.low;
  const uint128 wide_one = 1;
  const uint128 cut_part = significand & ((wide_one << cut_bits) - 1);
  auto kept = static_cast<std::uint64_t>(significand >> cut_bits);
  if (cut_part > (wide_one << (cut_bits - 1))) ++kept;
  // A subnormal's pattern is its significand; a carry into the implicit bit
  // makes it the smallest normal value, which is the right pattern too.
  constexpr std::uint64_t implicit_bit = one << (double_significand_bits - 1);
  return {kokbul::bit_cast<double>(kept), false, kept < implicit_bit};
}

}  // namespace kokbul::detail
