/*
 * Recomputes the entries of both power-of-ten tables with exact big-integer arithmetic and
 * compares them with the stored 80-bit values. For an index, table_power gives the decimal
 * exponent n, then nearest_to_power or nearest_to_reciprocal builds an 80-bit quotient and a
 * remainder, and rounded_entry turns these into the expected significand and exponent. Since no
 * floating-point step is involved, a mismatch cannot come from rounding in the test itself.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "conversions/detail/power_of_ten_tables.h"
#include "tests/support/big_integer.h"

namespace kokbul {
namespace {

using detail::ExtendedFloat;
using testing::BigInteger;

constexpr unsigned significand_bits = 80;
constexpr int exponent_bias = 16383;
// Turns the exponent of the significand's last bit into the biased exponent of its first. Ten is
// held as an 80-bit integer × 2^-76, and -76 + 16462 = 16386, which is 16383 + 3, because 10 =
// 1.25 × 2^3.
constexpr int significand_scale = exponent_bias + static_cast<int>(significand_bits) - 1;

// The decimal exponent of table entry `index`: k × 8^j, then 4096.
unsigned table_power(std::size_t index) {
  if (index == detail::power_table_size - 1) return 4096;
  const auto position = static_cast<unsigned>(index) / detail::octal_digit_values;
  // The + 1 skips the digit zero, so index 0 stands for 10^1, not 10^0.
  const auto digit = static_cast<unsigned>(index) % detail::octal_digit_values + 1;
  return digit << (3 * position);
}

// The nearest entry to quotient × 2^-shift + remainder / divisor × 2^-shift,
// where quotient has 80 or 81 bits before rounding.
ExtendedFloat rounded_entry(BigInteger quotient, const BigInteger& twice_remainder,
                            const BigInteger& divisor, int binary_exponent) {
  // A power of ten is never halfway between two significands.
  EXPECT_NE(twice_remainder, divisor);
  if (twice_remainder > divisor) quotient += BigInteger(1);
  // Rounding up can carry 2^80 − 1 to 2^80, one bit too long. The bit dropped here is then zero,
  // so halving loses nothing.
  if (quotient.bit_length() > significand_bits) {
    quotient >>= 1;
    ++binary_exponent;
  }
  EXPECT_EQ(quotient.bit_length(), significand_bits);
  // value = quotient × 2^binary_exponent = significand × 2^(exponent − 16383 − 79)
  return {(quotient >> 16).low_bits(64), static_cast<std::uint16_t>(quotient.low_bits(16)),
          binary_exponent + significand_scale};
}

ExtendedFloat nearest_to_power(unsigned n) {
  const BigInteger power = BigInteger::power(10, n);
  const unsigned length = power.bit_length();
  // Powers of at most 80 bits, up to 10^24, are exact: they are only shifted up, and the zero
  // remainder rules out rounding.
  if (length <= significand_bits)
    return rounded_entry(power << (significand_bits - length), {}, BigInteger(1),
                         static_cast<int>(length) - 80);
  const unsigned cut = length - significand_bits;
  const BigInteger quotient = power >> cut;
  // The bits cut off, doubled, are compared with 2^cut, which tests for more than one half without
  // fractions.
  const BigInteger twice_remainder = (power - (quotient << cut)) << 1;
  return rounded_entry(quotient, twice_remainder, BigInteger(1) << cut, static_cast<int>(cut));
}

ExtendedFloat nearest_to_reciprocal(unsigned n) {
  // 2^(79 + length) / 10^n lies between 2^79 and 2^80.
  const BigInteger power = BigInteger::power(10, n);
  const unsigned shift = significand_bits - 1 + power.bit_length();
  // For n = 1 the shift is 83: 2^83 / 10 leaves remainder 8, and 16 > 10 rounds the quotient up.
  // No reciprocal here is exact, since 10^n has factors of five and 2^shift has none.
  const BigInteger::Division division = BigInteger::divide(BigInteger(1) << shift, power);
  return rounded_entry(division.quotient, division.remainder << 1, power, -static_cast<int>(shift));
}

void expect_entry(const ExtendedFloat& entry, const ExtendedFloat& expected, const char* which,
                  unsigned n) {
  EXPECT_EQ(entry.high, expected.high) << which << n;
  EXPECT_EQ(entry.low, expected.low) << which << n;
  EXPECT_EQ(entry.exponent, expected.exponent) << which << n;
}

TEST(PowerOfTenTables, EveryPositiveEntryIsThePowerRoundedToEightyBits) {
  for (std::size_t index = 0; index < detail::power_table_size; ++index) {
    const unsigned n = table_power(index);
    expect_entry(detail::positive_powers_of_ten[index], nearest_to_power(n), "10^", n);
  }
}

TEST(PowerOfTenTables, EveryNegativeEntryIsThePowerRoundedToEightyBits) {
  for (std::size_t index = 0; index < detail::power_table_size; ++index) {
    const unsigned n = table_power(index);
    expect_entry(detail::negative_powers_of_ten[index], nearest_to_reciprocal(n), "10^-", n);
  }
}

}  // namespace
}  // namespace kokbul
