#pragma once

#include <cstddef>
#include <cstdint>

#include "conversions/detail/extended_float.h"
#include "conversions/detail/power_of_ten_tables.h"
#include "conversions/detail/uint128.h"

namespace kokbul::detail {

// The significant part of a real, scaled by 10^exponent in the extended format.
inline ExtendedFloat scale_by_power_of_ten(uint128 mantissa, std::int64_t exponent) {
  ExtendedFloat value = extended_from_integer(mantissa);
  if (exponent == 0) return value;
  value = cut_to_64_bits(value);
  const auto& powers = exponent > 0 ? positive_powers_of_ten : negative_powers_of_ten;
  auto magnitude = static_cast<unsigned>(exponent > 0 ? exponent : -exponent);
  // Most typed numbers need a single factor.
  if (magnitude < 8) return multiply(value, powers[magnitude - 1]);
  // One octal digit of the exponent at a time, from the lowest: digit k at
  // position j multiplies by 10^(k × 8^j), and a digit 0 by nothing.
  for (std::size_t first_entry = 0; magnitude != 0;
       magnitude /= 8, first_entry += octal_digit_values) {
    const unsigned digit = magnitude % 8;
    if (digit != 0) value = multiply(value, powers[first_entry + digit - 1]);
  }
  return value;
}

}  // namespace kokbul::detail
