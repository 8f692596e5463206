/*
 * Checks the 80-bit extended multiplication and the rounding from extended to double. Random
 * operands go through the multiplication and through a plain word-by-word model here that must
 * agree with it in each field, and chosen operands then pin its rounding and its lost carries. The
 * last test feeds values at the edges of the double range to the conversion and compares result
 * bits and range flags. Both directions of packing go through two small helpers, so expected
 * values can be written as 128-bit integers.
 */
#include "conversions/detail/extended_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "base/compiler_switches.h"
#include "conversions/detail/extended_to_double.h"
#include "conversions/detail/uint128.h"

namespace kokbul {
namespace {

using detail::ExtendedFloat;
using detail::uint128;

constexpr int one_exponent = 16383;  // 2^79 × 2^(16383 − 16383 − 79) = 1
// A normalized significand has bit 79 set, so this is the smallest one and all_ones is the
// largest.
constexpr uint128 one_significand = static_cast<uint128>(1) << 79;
constexpr uint128 all_ones = (static_cast<uint128>(1) << 80) - 1;

uint128 significand(const ExtendedFloat& value) {
  return (static_cast<uint128>(value.high) << 16) | value.low;
}

// The significand must be below 2^80: the top 64 bits go to high and the last 16 to low, and
// higher bits would be cut off.
ExtendedFloat extended(uint128 significand, int exponent) {
  return {static_cast<std::uint64_t>(significand >> 16),
          static_cast<std::uint16_t>(significand & 0xFFFF), exponent};
}

// Index 0 is the lowest 16 bits and index 4 the highest.
std::uint64_t word(uint128 value, int index) {
  return static_cast<std::uint64_t>(value >> (16 * index)) & 0xFFFF;
}

// The word-wise product written out pair by pair: the 25 products of 16-bit
// words, of which those at 2^64 or higher in the full product are summed.
ExtendedFloat multiply_word_by_word(const ExtendedFloat& left, const ExtendedFloat& right) {
  uint128 sum = 0;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      if (i + j >= 4) {
        // Pairs with i + j below 4 are left out whole, so their carries never reach the sum. The
        // highest pair is shifted by 64, which keeps the sum below 2^96.
        sum += static_cast<uint128>(word(significand(left), i) * word(significand(right), j))
               << (16 * (i + j) - 64);
      }
    }
  }
  // sum × 2^64 stands for the product of the significands, and the
  // 80-bit result keeps its leading 80 of 96 bits.
  int exponent = left.exponent + right.exponent - one_exponent + 1;
  // With both top bits set the sum is at least 2^94, so one shift is enough to bring the leading
  // bit to 95. For 1 × 1 the sum is 2^94: it becomes 2^95, the exponent returns to 16383 and the
  // result is 2^79.
  if (sum >> 95 == 0) {
    sum <<= 1;
    --exponent;
  }
  uint128 rounded = sum >> 16;
  // A guard of exactly 0x8000 is cut off, not rounded to even.
  if ((sum & 0xFFFF) > 0x8000) ++rounded;
  // Rounding up can carry only to exactly 2^80, so halving it loses no bit.
  if (rounded >> 80 != 0) {
    rounded >>= 1;
    ++exponent;
  }
  return extended(rounded, exponent);
}

void expect_same(const ExtendedFloat& actual, const ExtendedFloat& expected) {
  EXPECT_EQ(actual.high, expected.high);
  EXPECT_EQ(actual.low, expected.low);
  EXPECT_EQ(actual.exponent, expected.exponent);
}

TEST(ExtendedMultiply, AgreesWithTheWordByWordProduct) {
  // The fixed seed gives the same operands on each run, so a reported round can be repeated.
  std::mt19937_64 random(7);
  // Words of all zeros and all ones make long carries.
  const auto random_word = [&random]() -> std::uint64_t {
    switch (random() % 4) {
      case 0:
        return 0;
      case 1:
        return 0xFFFF;
      default:
        return random() & 0xFFFF;
    }
  };
  const auto random_value = [&]() {
    uint128 significand = 0;
    for (int i = 0; i < 5; ++i) significand = (significand << 16) | random_word();
    // Setting bit 79 keeps the operand normalized, which the single shift in the model relies on.
    // Exponents run from 15000 to 16999, on both sides of that of 1.
    return extended(significand | one_significand, static_cast<int>(random() % 2000) + 15000);
  };
  for (int round = 0; round < 100000; ++round) {
    const ExtendedFloat left = random_value();
    const ExtendedFloat right = random_value();
    const ExtendedFloat product = detail::multiply(left, right);
    const ExtendedFloat expected = multiply_word_by_word(left, right);
    ASSERT_EQ(product.high, expected.high) << round;
    ASSERT_EQ(product.low, expected.low) << round;
    ASSERT_EQ(product.exponent, expected.exponent) << round;
  }
}

TEST(ExtendedMultiply, RoundingOfTheSixteenGuardBits) {
  const ExtendedFloat one = extended(one_significand, one_exponent);
  // The top two bits, three quarters of 2^80, which at the exponent of 1 read as 1.5.
  const uint128 three_quarters = one_significand | (one_significand >> 1);
  const ExtendedFloat one_and_a_half = extended(three_quarters, one_exponent);
  // b = floor((2^159 − 1) / a) makes a × b just below 2^159.
  const ExtendedFloat just_above_one = extended(static_cast<uint128>(0x8001) << 64, one_exponent);
  const ExtendedFloat just_below_two{0xFFFE0003FFF8000F, 0xFFE0, one_exponent};
  struct ProductCase {
    const char* name;
    ExtendedFloat left;
    ExtendedFloat right;
    ExtendedFloat product;
  };
  // For the exact half, (2^80 − 2) × 1.5 leaves the 80-bit result at three_quarters − 1.5, so the
  // guard is 0x8000 and the result drops to − 2. Starting from 2^80 − 3 gives − 2.25, whose guard
  // 0xC000 rounds up to the same − 2.
  const std::vector<ProductCase> cases = {
      {"one is neutral", one, extended(all_ones, 20000), extended(all_ones, 20000)},
      {"guard exactly half goes down", extended(all_ones - 1, one_exponent), one_and_a_half,
       extended(three_quarters - 2, 16384)},
      {"guard above half goes up", extended(all_ones - 2, one_exponent), one_and_a_half,
       extended(three_quarters - 2, 16384)},
      {"a carry out of 80 bits", just_above_one, just_below_two, extended(one_significand, 16384)},
      // The exact product rounds to 0xFF…FE; the lost carries leave 0xFF…FA.
      {"lower word products are dropped", extended(all_ones, one_exponent),
       extended(all_ones, one_exponent), extended(all_ones - 5, 16384)},
  };
  for (const ProductCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same(detail::multiply(c.left, c.right), c.product);
  }
}

TEST(ExtendedToDouble, ExactHalvesGoTowardZero) {
  constexpr int cut = 27;  // 80 − 53 bits
  // The highest of the 27 bits that a double cannot keep, worth half a unit in its last place.
  const uint128 half = static_cast<uint128>(1) << (cut - 1);
  const uint128 one_and_ulp = ((static_cast<uint128>(1) << 52) + 1) << cut;
  const uint128 largest = ((static_cast<uint128>(1) << 53) - 1) << cut;
  // The largest double has 53 one bits at this exponent; one exponent higher is already 2^1024.
  constexpr int largest_exponent = one_exponent + 1023;
  constexpr double max = std::numeric_limits<double>::max();
  constexpr double infinity = std::numeric_limits<double>::infinity();
  struct RoundingCase {
    const char* name;
    ExtendedFloat value;
    double rounded;
    bool overflow;
    bool underflow;
  };
  // Underflow follows the rounded result: 2^-1023 is flagged though it is exact, while a value
  // just below 2^-1022 that rounds up to it is not. The tie at 2^-1075 goes to zero, and one unit
  // more in the significand gives 2^-1074.
  const std::vector<RoundingCase> cases = {
      {"exact half", extended(one_and_ulp + half, one_exponent), 0x1.0000000000001p0, false, false},
      {"above half", extended(one_and_ulp + half + 1, one_exponent), 0x1.0000000000002p0, false,
       false},
      {"carry out of 53 bits", extended(all_ones, one_exponent), 2.0, false, false},
      {"half above the largest double", extended(largest + half, largest_exponent), max, false,
       false},
      {"more than half above it", extended(largest + half + 1, largest_exponent), infinity, true,
       false},
      {"beyond the exponent range", extended(one_significand, largest_exponent + 1), infinity, true,
       false},
      {"a subnormal", extended(one_significand, one_exponent - 1023), 0x1p-1023, false, true},
      {"rounded up into the normals", extended(all_ones, one_exponent - 1023), 0x1p-1022, false,
       false},
      {"half the smallest subnormal", extended(one_significand, one_exponent - 1075), 0.0, false,
       true},
      {"above half of it", extended(one_significand + 1, one_exponent - 1075), 0x1p-1074, false,
       true},
      {"far below", extended(all_ones, one_exponent - 1076), 0.0, false, true},
  };
  for (const RoundingCase& c : cases) {
    const detail::RoundedDouble rounded = detail::round_to_double(c.value);
    // Comparing bits also tells 0.0 from -0.0, which compare equal as doubles.
    EXPECT_EQ(kokbul::bit_cast<std::uint64_t>(rounded.value),
              kokbul::bit_cast<std::uint64_t>(c.rounded))
        << c.name;
    EXPECT_EQ(rounded.overflow, c.overflow) << c.name;
    EXPECT_EQ(rounded.underflow, c.underflow) << c.name;
  }
}

}  // namespace
}  // namespace kokbul
