#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "base/compiler_switches.h"
#include "conversions/number_conversions.h"
#include "tests/support/big_integer.h"

namespace kokbul {
namespace {

using testing::BigInteger;

// The scanner builds a real in an 80-bit significand: 24 digits at most, the
// cut to 64 bits before the first multiplication, table powers rounded to 80
// bits and products that lose the carries of their lowest word products.
// Together these move the value by far less than 2^-60 of itself, and the
// final rounding sends an exact half toward zero. So the scanner may differ
// from the correctly rounded double only for a decimal value that lies
// within 2^-60 (relative) of the midpoint between two doubles, and then only
// to the other of those two; any other difference is a fault.
constexpr unsigned midpoint_tolerance_bits = 60;

constexpr int smallest_subnormal_exponent = -1074;
constexpr int infinity_exponent = 1024;

// A nonnegative double, or infinity taken as 2^1024, as integer × 2^exponent.
struct BinaryValue {
  BigInteger integer;
  int exponent;
};

BinaryValue binary_value(double value) {
  const auto bits = kokbul::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
  const auto field = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7FF) return {BigInteger(1), infinity_exponent};
  if (field == 0) return {BigInteger(fraction), smallest_subnormal_exponent};
  return {BigInteger(fraction | (std::uint64_t{1} << 52)), field - 1075};
}

// The text of a real, with its exact value digits × 10^decimal_exponent.
struct RandomReal {
  std::string text;
  std::string digits;
  int decimal_exponent;
};

RandomReal random_real(std::mt19937_64& random) {
  const int digit_count = static_cast<int>(random() % 30) + 1;
  std::string digits(1, static_cast<char>('1' + random() % 9));
  while (static_cast<int>(digits.size()) < digit_count)
    digits += static_cast<char>('0' + random() % 10);
  // The leading digit's place, over the whole double range and a little
  // beyond, subnormals included.
  const int leading_place = static_cast<int>(random() % 650) - 330;
  const int point = static_cast<int>(random() % static_cast<unsigned>(digit_count + 1));
  const int written_exponent = leading_place - point + 1;
  std::string text = random() % 2 == 0 ? "" : "-";
  text += digits.substr(0, static_cast<std::size_t>(point)) + "." +
          digits.substr(static_cast<std::size_t>(point));
  text += "E" + std::to_string(written_exponent);
  return {text, digits, written_exponent - (digit_count - point)};
}

// Whether digits × 10^decimal_exponent lies within the tolerance of the
// midpoint of the adjacent doubles `low` and `high`.
bool near_midpoint(const RandomReal& real, double low, double high) {
  const BinaryValue a = binary_value(low);
  const BinaryValue b = binary_value(high);
  // midpoint = (a + b) / 2 = sum × 2^(common − 1)
  const int common = std::min(a.exponent, b.exponent);
  const BigInteger sum = (a.integer << static_cast<unsigned>(a.exponent - common)) +
                         (b.integer << static_cast<unsigned>(b.exponent - common));
  const int midpoint_exponent = common - 1;

  // decimal = numerator × 2^decimal_exponent / denominator, with the fives
  // of the power of ten on one side.
  const unsigned fives = static_cast<unsigned>(std::abs(real.decimal_exponent));
  BigInteger numerator = BigInteger::from_decimal(real.digits);
  BigInteger denominator(1);
  if (real.decimal_exponent >= 0) {
    numerator = numerator * BigInteger::power(5, fives);
  } else {
    denominator = BigInteger::power(5, fives);
  }
  // Both sides times denominator × 2^-lowest, so that they are integers.
  const int lowest = std::min(real.decimal_exponent, midpoint_exponent);
  const BigInteger decimal = numerator << static_cast<unsigned>(real.decimal_exponent - lowest);
  const BigInteger midpoint = (sum * denominator)
                              << static_cast<unsigned>(midpoint_exponent - lowest);
  return (BigInteger::distance(decimal, midpoint) << midpoint_tolerance_bits) <= midpoint;
}

TEST(ScanRealProperty, DiffersFromTheNearestDoubleOnlyAtAMidpoint) {
  constexpr int samples = 150000;
  std::mt19937_64 random(1989);
  int differences = 0;
  for (int sample = 0; sample < samples; ++sample) {
    const RandomReal real = random_real(random);
    const ScannedReal scanned = NumberScanner::scan_real(real.text);
    const double nearest = std::strtod(real.text.c_str(), nullptr);
    ASSERT_FALSE(scanned.left_over) << real.text;
    ASSERT_EQ(scanned.overflow, std::isinf(scanned.value)) << real.text;
    if (kokbul::bit_cast<std::uint64_t>(scanned.value) == kokbul::bit_cast<std::uint64_t>(nearest))
      continue;

    ++differences;
    const double magnitude = std::fabs(scanned.value);
    const double nearest_magnitude = std::fabs(nearest);
    const auto step = kokbul::bit_cast<std::uint64_t>(magnitude) -
                      kokbul::bit_cast<std::uint64_t>(nearest_magnitude);
    ASSERT_TRUE(step == 1 || step == ~std::uint64_t{0})
        << real.text << " gave " << scanned.value << ", not next to " << nearest;
    ASSERT_TRUE(near_midpoint(real, std::min(magnitude, nearest_magnitude),
                              std::max(magnitude, nearest_magnitude)))
        << real.text << " gave " << scanned.value << " instead of " << nearest;
  }
  // The comparison would prove nothing if the scanner never differed.
  EXPECT_GT(differences, 0);
}

}  // namespace
}  // namespace kokbul
