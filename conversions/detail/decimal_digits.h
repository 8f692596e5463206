#pragma once

#include <cstdint>

namespace kokbul::detail {

// A positive single-precision magnitude rounded to 17 significant decimal
// digits: significand × 10^(exponent − 17), that is 0.d1d2…d17 × 10^exponent.
// Trailing zeros of the 17 digits stay in `significand` as zeros.
struct DecimalDigits {
  static constexpr int digit_count = 17;
  std::uint64_t significand = 0;  // 10^16 <= significand < 10^17
  int exponent = 0;               // 1 for magnitudes from 1 to below 10
};

// The magnitude `binary_significand` × 2^`binary_exponent` of a finite,
// non-zero single-precision value (1 <= binary_significand < 2^24,
// −149 <= binary_exponent <= 104), rounded to 17 digits by its exact 18th
// digit: 5 to 9 round up, 0 to 4 cut. Exact, and without allocation.
DecimalDigits seventeen_digits(std::uint32_t binary_significand, int binary_exponent);

}  // namespace kokbul::detail
