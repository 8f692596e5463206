#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "base/compiler_switches.h"
#include "conversions/detail/extended_scaling.h"
#include "conversions/detail/extended_to_double.h"
#include "conversions/number_conversions.h"
#include "tests/support/big_integer.h"

namespace kokbul {
namespace {

using detail::uint128;
using testing::BigInteger;

std::uint64_t bits(double value) { return kokbul::bit_cast<std::uint64_t>(value); }

// Mantissas of more than 19 digits take their own road through the
// scanner: digits gathered in two parts, a store of 24 and a rounding 25th,
// and a significand of up to 80 bits cut to its leading 64 for the scaling.

TEST(ScanRealLongMantissa, ZerosOfEveryLengthAreZero) {
  // However many zeros, wherever the point and whatever the exponent.
  const char* const exponents[] = {"", "E7", "E-300", "D+5000", "E9999"};
  for (int zeros = 1; zeros <= 64; ++zeros) {
    for (int point = -1; point <= zeros; ++point) {
      std::string mantissa(static_cast<std::size_t>(zeros), '0');
      if (point >= 0) mantissa.insert(static_cast<std::size_t>(point), ".");
      for (const char* exponent : exponents) {
        for (const bool negative : {false, true}) {
          const std::string text = (negative ? "-" : "") + mantissa + exponent;
          const ScannedReal scanned = NumberScanner::scan_real(text);
          ASSERT_EQ(bits(scanned.value), negative ? std::uint64_t{1} << 63 : 0) << text;
          ASSERT_FALSE(scanned.overflow || scanned.left_over || scanned.underflow) << text;
        }
      }
    }
  }
}

TEST(ScanRealLongMantissa, LeadingZerosOfEveryLengthChangeNothing) {
  for (int zeros = 1; zeros <= 64; ++zeros) {
    const std::string run(static_cast<std::size_t>(zeros), '0');
    const std::string cases[][2] = {
        {run + "1.5", "1.5"},
        {run + "123456789012345678901234567", "123456789012345678901235E3"},
        {"0." + run + "15", "1.5E-" + std::to_string(zeros + 1)},
        {"." + run + "123456789012345678901234567",
         "1.23456789012345678901235E-" + std::to_string(zeros + 1)},
    };
    for (const auto& [text, same_as] : cases) {
      EXPECT_EQ(bits(NumberScanner::scan_real(text).value),
                bits(NumberScanner::scan_real(same_as).value))
          << text;
    }
  }
}

// The decimal digits of a value below 10^25.
std::string decimal_text(uint128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value = value / 10;
  } while (value != 0);
  return digits;
}

uint128 to_uint128(const BigInteger& value) {
  return uint128{(value >> 64).low_bits(64)} << 64 | value.low_bits(64);
}

// A midpoint between two adjacent doubles or two adjacent singles,
// odd × 2^exponent.
struct Midpoint {
  std::uint64_t odd;
  int exponent;
};

Midpoint random_midpoint(std::mt19937_64& random, bool single) {
  const int significand_bits = single ? 24 : 53;
  const std::uint64_t top = std::uint64_t{1} << (significand_bits - 1);
  const std::uint64_t significand = top | (random() & (top - 1));
  // Normal values over most of either range.
  const int exponent =
      single ? static_cast<int>(random() % 250) - 125 : static_cast<int>(random() % 2000) - 1000;
  return {2 * significand + 1, exponent - significand_bits};
}

// floor(midpoint × 10^scale).
BigInteger scaled_down(const Midpoint& midpoint, int scale) {
  BigInteger numerator(midpoint.odd);
  BigInteger denominator(1);
  if (scale >= 0) {
    numerator = numerator * BigInteger::power(10, static_cast<unsigned>(scale));
  } else {
    denominator = BigInteger::power(10, static_cast<unsigned>(-scale));
  }
  if (midpoint.exponent >= 0) {
    numerator <<= static_cast<unsigned>(midpoint.exponent);
  } else {
    denominator <<= static_cast<unsigned>(-midpoint.exponent);
  }
  return BigInteger::divide(numerator, denominator).quotient;
}

// A text of `digit_count` significant digits near the midpoint: its leading
// digits, moved by up to 10^(digit_count − 19) units of the last (so from
// at it to some 2^-60 of it away), with the point somewhere in the digits.
struct NearMidpoint {
  std::string text;
  uint128 mantissa;  // the digits without their trailing zeros
  int exponent;
};

NearMidpoint near_midpoint(std::mt19937_64& random, const Midpoint& midpoint, int digit_count) {
  const double magnitude =
      std::log10(static_cast<double>(midpoint.odd)) + midpoint.exponent * std::log10(2.0);
  int scale = digit_count - 1 - static_cast<int>(std::floor(magnitude));
  const BigInteger lowest = BigInteger::power(10, static_cast<unsigned>(digit_count - 1));
  BigInteger digits = scaled_down(midpoint, scale);
  while (digits >= lowest * BigInteger(10)) digits = scaled_down(midpoint, --scale);
  while (digits < lowest) digits = scaled_down(midpoint, ++scale);

  const int reach = static_cast<int>(random() % static_cast<unsigned>(digit_count - 18));
  std::uint64_t move = 1;
  for (int place = 0; place < reach; ++place) move *= 10;
  move = random() % (move + 1);
  uint128 value = to_uint128(digits);
  // Still at most 24 digits: a 25th would only round the others.
  const uint128 too_long = to_uint128(BigInteger::power(10, 24));
  value = random() % 2 == 0 && value + move < too_long ? value + move : value - move;

  std::string text = decimal_text(value);
  const auto point = static_cast<int>(random() % (text.size() + 1));
  const int written_exponent = -scale + static_cast<int>(text.size()) - point;
  int exponent = -scale;
  while (value % 10 == 0) {
    value = value / 10;
    ++exponent;
  }
  text.insert(static_cast<std::size_t>(point), ".");
  return {text + "E" + std::to_string(written_exponent), value, exponent};
}

// The scanner's result is the extended scaling of the stored digits. Near
// a midpoint the rounding has the least room, and a bit of the mantissa
// lost on the way to the scaling shows there.
TEST(ScanRealLongMantissa, NearMidpointsIsTheExtendedScalingOfItsDigits) {
  std::mt19937_64 random(851);
  constexpr int samples_per_kind = 40000;
  for (const bool single : {false, true}) {
    for (int sample = 0; sample < samples_per_kind; ++sample) {
      const Midpoint midpoint = random_midpoint(random, single);
      const int digit_count = 20 + static_cast<int>(random() % 5);
      const NearMidpoint near = near_midpoint(random, midpoint, digit_count);
      const ScannedReal scanned = NumberScanner::scan_real(near.text);
      const detail::RoundedDouble expected =
          detail::round_to_double(detail::scale_by_power_of_ten(near.mantissa, near.exponent));
      ASSERT_EQ(bits(scanned.value), bits(expected.value)) << near.text;
      ASSERT_EQ(scanned.overflow, expected.overflow) << near.text;
      ASSERT_EQ(scanned.underflow, expected.underflow) << near.text;
      ASSERT_FALSE(scanned.left_over) << near.text;
    }
  }
}

}  // namespace
}  // namespace kokbul
