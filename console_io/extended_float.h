#pragma once

#include <cstdint>

namespace kokbul::detail {

__extension__ typedef unsigned __int128 uint128;

inline constexpr int extended_significand_bits = 80;
inline constexpr int extended_exponent_bias = 16383;
// The significands are multiplied in 16-bit words; a product also carries
// one word of guard bits below its 80-bit significand.
inline constexpr int word_bits = 16;
inline constexpr std::uint64_t word_mask = 0xFFFF;

// A real in the extended format: significand × 2^(exponent − 16383 − 79),
// the 80-bit significand being high × 2^16 + low, with its leading bit
// (bit 63 of `high`) explicit and always set.
//
// The exponent is kept as a plain int, not in 15 bits: every factor a value
// is scaled by moves it the same way (all up or all down), so a product that
// leaves the extended range can only end beyond the double range, and the
// rounding to double decides overflow and underflow alone.
struct ExtendedFloat {
  std::uint64_t high = 0;
  std::uint16_t low = 0;
  int exponent = 0;
};

// 1.0. A product with it is exact: its only nonzero word is the highest, so
// every word product it takes part in is kept, and nothing is rounded.
inline constexpr ExtendedFloat extended_one{std::uint64_t{1} << 63, 0, extended_exponent_bias};

// A nonzero integer below 2^80, exactly.
constexpr ExtendedFloat extended_from_integer(uint128 integer) {
  const auto upper = static_cast<std::uint64_t>(integer >> 64);
  if (upper == 0) {
    const auto lower = static_cast<std::uint64_t>(integer);
    const int leading_zeros = __builtin_clzll(lower);
    return {lower << leading_zeros, 0, extended_exponent_bias + 63 - leading_zeros};
  }
  // 64 to 80 bits: the significand takes all of them.
  const int leading_bit = 127 - __builtin_clzll(upper);
  const uint128 significand = integer << (extended_significand_bits - 1 - leading_bit);
  return {static_cast<std::uint64_t>(significand >> word_bits), static_cast<std::uint16_t>(significand & word_mask),
          extended_exponent_bias + leading_bit};
}

// The significand cut to its leading 64 bits, the lowest word cleared.
constexpr ExtendedFloat cut_to_64_bits(ExtendedFloat value) {
  value.low = 0;
  return value;
}

// left × right, rounded to 80 bits as the word-wise multiplication does it.
//
// With the significands split into 16-bit words a0..a4 and b0..b4 (a4 the
// highest), only the word products ai × bj with i + j >= 4, whose place in
// the 160-bit product is 2^64 or higher, are summed; the carries that the
// lower products would have brought are lost. Both significands are at
// least 2^79, so the sum lies in [2^94, 2^96): it has 96 bits, or 95 and is
// shifted up by one. Its lowest 16 bits round the leading 80: up only when
// they exceed half a unit.
constexpr ExtendedFloat multiply(ExtendedFloat left, ExtendedFloat right) {
  // The `high` halves hold the words 1..4.
  const std::uint64_t a = left.high;
  const std::uint64_t b = right.high;
  const std::uint64_t a4 = a >> 48;
  const std::uint64_t b4 = b >> 48;
  // a × b holds every product of the words 1..4; its own words 0 and 1 of
  // place (a1b1, and a1b2 + a2b1, at 2^32 and 2^48 in the full product)
  // have i + j below 4 and are taken out again, which leaves a multiple of
  // 2^32.
  const std::uint64_t a1 = a & word_mask;
  const std::uint64_t a2 = (a >> word_bits) & word_mask;
  const std::uint64_t b1 = b & word_mask;
  const std::uint64_t b1_and_b2 = b & 0xFFFFFFFF;
  const std::uint64_t dropped = a1 * b1_and_b2 + ((a2 * b1) << word_bits);
  uint128 sum = ((static_cast<uint128>(a) * b - dropped) >> 32) + (left.low * b4 + a4 * right.low);

  // Shifted and rounded without branches: both follow the data, and a
  // mispredicted branch costs more than the arithmetic.
  const auto has_96_bits = static_cast<int>(sum >> 95);
  sum <<= 1 - has_96_bits;
  const int exponent = left.exponent + right.exponent - extended_exponent_bias + has_96_bits;
  constexpr std::uint64_t half_unit = 0x8000;
  const std::uint64_t round_up = (static_cast<std::uint64_t>(sum) & word_mask) > half_unit ? 1 : 0;
  const uint128 significand = (sum >> word_bits) + round_up;
  if ((significand >> extended_significand_bits) != 0) {
    // All 80 bits were ones and rounded up: the significand becomes 2^79,
    // one place up.
    return {std::uint64_t{1} << 63, 0, exponent + 1};
  }
  return {static_cast<std::uint64_t>(significand >> word_bits), static_cast<std::uint16_t>(significand & word_mask),
          exponent};
}

}  // namespace kokbul::detail
