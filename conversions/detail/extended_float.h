#pragma once

#include <bit>
#include <cstdint>

#include "conversions/detail/uint128.h"

namespace kokbul::detail {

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

// A nonzero integer below 2^80, exactly.
constexpr ExtendedFloat extended_from_integer(uint128 integer) {
  const auto upper = static_cast<std::uint64_t>(integer >> 64);
  if (upper == 0) {
    const auto lower = static_cast<std::uint64_t>(integer);
    const int leading_zeros = std::countl_zero(lower);
    return {lower << leading_zeros, 0, extended_exponent_bias + 63 - leading_zeros};
  }
  // 64 to 80 bits: the significand takes all of them.
  const int leading_bit = 127 - std::countl_zero(upper);
  const uint128 significand = integer << (extended_significand_bits - 1 - leading_bit);
  return {static_cast<std::uint64_t>(significand >> word_bits),
          static_cast<std::uint16_t>(significand & word_mask),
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
  // The `high` halves hold the words 1..4, the `low` halves the words 0.
  const std::uint64_t a = left.high;
  const std::uint64_t b = right.high;
  const std::uint64_t a4 = a >> 48;
  const std::uint64_t b4 = b >> 48;
  // a × b holds every product of the words 1..4; its own words 0 and 1 of
  // place (a1b1, and a1b2 + a2b1, at 2^32 and 2^48 in the full product)
  // have i + j below 4 and are taken out again.
  const std::uint64_t a1 = a & word_mask;
  const std::uint64_t a2 = (a >> word_bits) & word_mask;
  const std::uint64_t b1 = b & word_mask;
  const std::uint64_t b1_and_b2 = b & 0xFFFFFFFF;
  const std::uint64_t dropped = a1 * b1_and_b2 + ((a2 * b1) << word_bits);
  // The words 0 take part only with the highest words (a0b4 and a4b0).
  const std::uint64_t lowest = left.low * b4 + a4 * right.low;
  // The 96-bit sum times 2^32: what is left of a × b is a multiple of 2^32,
  // so the sum's bits stand in bits 32 to 127 and bits 0 to 31 are zero.
  uint128 sum = static_cast<uint128>(a) * b - dropped + (static_cast<uint128>(lowest) << 32);

  // No branches follow the data here: a mispredicted one costs more than
  // the arithmetic. A sum of 95 bits is shifted up by adding it to itself.
  const auto has_96_bits = static_cast<int>(sum >> 127);
  sum += sum & (static_cast<uint128>(has_96_bits) - 1);
  // The guard word (bits 32 to 47) carries into the significand exactly
  // when it exceeds 0x8000, that is when adding 0x7FFF makes it overflow.
  constexpr uint128 below_half_unit = static_cast<uint128>(0x7FFF) << 32;
  sum += below_half_unit;

  const int exponent = left.exponent + right.exponent - extended_exponent_bias + has_96_bits;
  const auto high = static_cast<std::uint64_t>(sum >> 64);
  if (high == 0) {
    // All 80 bits were ones and rounded up: the significand becomes 2^79,
    // one place up.
    return {std::uint64_t{1} << 63, 0, exponent + 1};
  }
  return {high, static_cast<std::uint16_t>(static_cast<std::uint64_t>(sum) >> 48), exponent};
}

}  // namespace kokbul::detail
