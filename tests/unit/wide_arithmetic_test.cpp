/*
 * Compares PortableUint128 with integers of unlimited size. An operand is turned into a
 * BigInteger, the operation is done on both sides, and the exact result is reduced modulo 2^128
 * wherever the 128-bit one can wrap. The arithmetic and shift tests share one list of operands,
 * and the arithmetic test takes every ordered pair from it. A last test covers the byte swap.
 */
#include "conversions/detail/wide_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/big_integer.h"

namespace kokbul::detail {
namespace {

using testing::BigInteger;

// The stand-in checked against exact integers reduced modulo 2^128, so that
// the check holds on 32-bit targets too, where the compiler has no 128-bit
// integer and the conversions use the stand-in itself.
const BigInteger two_to_128 = BigInteger(1) << 128;

// The remainder drops whatever lies above bit 127, as the type itself does: 2^128 - 1 plus 1
// becomes 0.
BigInteger wrapped(const BigInteger& value) {
  return BigInteger::divide(value, two_to_128).remainder;
}

// Narrowing to 64 bits keeps only the low half, so the high half is shifted down first. This leans
// on the type's own shift and narrowing, which the shift test below also exercises.
BigInteger exact(PortableUint128 value) {
  return (BigInteger(static_cast<std::uint64_t>(value >> 64)) << 64) +
         BigInteger(static_cast<std::uint64_t>(value));
}

PortableUint128 from_halves(std::uint64_t high, std::uint64_t low) {
  return (PortableUint128(high) << 64) | PortableUint128(low);
}

std::uint64_t high_half(PortableUint128 value) { return static_cast<std::uint64_t>(value >> 64); }

// Edges of both halves, then random values of every width.
std::vector<PortableUint128> operands() {
  const std::uint64_t all = ~std::uint64_t{0};
  // The pairs 2^32 - 1 and 2^32, and 2^64 - 1 and 2^64, sit on either side of a word boundary,
  // where a lost carry or borrow would show.
  std::vector<PortableUint128> values = {from_halves(0, 0),
                                         from_halves(0, 1),
                                         from_halves(0, 2),
                                         from_halves(0, 10),
                                         from_halves(0, 0xFFFFFFFF),
                                         from_halves(0, std::uint64_t{1} << 32),
                                         from_halves(0, all),
                                         from_halves(1, 0),
                                         from_halves(all, all),
                                         from_halves(std::uint64_t{1} << 63, 0),
                                         from_halves(0xFFFFFFFF, all << 32)};
  // The fixed seed gives the same operands in every run, so a failure can be repeated.
  std::mt19937_64 random(2024);
  for (unsigned width = 1; width <= 128; width += 7) {
    for (int i = 0; i < 6; ++i) {
      const std::uint64_t high = random();
      const std::uint64_t low = random();
      // Shifting a 64-bit value by 64 is undefined, so full masks are chosen without a shift.
      // Width 71 keeps 7 bits of the high half and all of the low one; width 64 keeps none of the
      // high half.
      const std::uint64_t high_mask = width >= 128 ? all
                                      : width > 64 ? (std::uint64_t{1} << (width - 64)) - 1
                                                   : 0;
      const std::uint64_t low_mask = width >= 64 ? all : (std::uint64_t{1} << width) - 1;
      values.push_back(from_halves(high & high_mask, low & low_mask));
    }
  }
  return values;
}

TEST(PortableUint128, ArithmeticMatchesExactIntegers) {
  const std::vector<PortableUint128> values = operands();
  for (const PortableUint128 a : values) {
    for (const PortableUint128 b : values) {
      const BigInteger left = exact(a);
      const BigInteger right = exact(b);
      ASSERT_EQ(exact(a + b), wrapped(left + right));
      // Adding 2^128 first keeps the exact difference from going below zero, and the reduction
      // removes it again: 0 - 1 gives 2^128 - 1.
      ASSERT_EQ(exact(a - b), wrapped(left + two_to_128 - right));
      ASSERT_EQ(exact(a * b), wrapped(left * right));
      ASSERT_EQ(high_half(a & b), high_half(a) & high_half(b));
      ASSERT_EQ(static_cast<std::uint64_t>(a & b),
                static_cast<std::uint64_t>(a) & static_cast<std::uint64_t>(b));
      ASSERT_EQ(high_half(a | b), high_half(a) | high_half(b));
      ASSERT_EQ(static_cast<std::uint64_t>(a | b),
                static_cast<std::uint64_t>(a) | static_cast<std::uint64_t>(b));
      ASSERT_EQ(a < b, left < right);
      ASSERT_EQ(a == b, left == right);
      // Zero is among the operands, and division by it has no result to compare. Quotient and
      // remainder never exceed the dividend, so they need no reduction.
      if (!right.is_zero()) {
        const BigInteger::Division division = BigInteger::divide(left, right);
        ASSERT_EQ(exact(a / b), division.quotient);
        ASSERT_EQ(exact(a % b), division.remainder);
      }
    }
  }
}

TEST(PortableUint128, ShiftsAndNarrowingMatchExactIntegers) {
  for (const PortableUint128 wide : operands()) {
    const BigInteger value = exact(wide);
    for (unsigned count = 0; count < 128; ++count) {
      // Only the left shift can push bits past the top, so only it is reduced.
      ASSERT_EQ(exact(wide << static_cast<int>(count)), wrapped(value << count)) << count;
      ASSERT_EQ(exact(wide >> static_cast<int>(count)), value >> count) << count;
    }
    EXPECT_EQ(static_cast<std::uint64_t>(wide), value.low_bits(64));
    EXPECT_EQ(static_cast<std::uint16_t>(wide), value.low_bits(16));
    PortableUint128 incremented = wide;
    EXPECT_EQ(exact(++incremented), wrapped(value + BigInteger(1)));
  }
}

// Negative integers must be sign-extended through both halves, so -1 becomes 2^128 - 1 and -7 + 7
// wraps to 0. An unsigned 0xFFFFFFFF must not be extended that way.
TEST(PortableUint128, ConvertsIntegersModuloTwoToThe128) {
  EXPECT_EQ(exact(PortableUint128(-1)), two_to_128 - BigInteger(1));
  EXPECT_EQ(exact(PortableUint128(-7) + 7), BigInteger(0));
  EXPECT_EQ(exact(PortableUint128(0x7FFF)), BigInteger(0x7FFF));
  EXPECT_EQ(exact(PortableUint128(std::uint32_t{0xFFFFFFFF})), BigInteger(0xFFFFFFFF));
}

TEST(ByteSwap, ReversesTheEightBytes) {
  EXPECT_EQ(byte_swap(0x0102030405060708), 0x0807060504030201u);
  EXPECT_EQ(byte_swap(0xFF), 0xFF00000000000000u);
  static_assert(byte_swap(byte_swap(0x1234)) == 0x1234);
}

}  // namespace
}  // namespace kokbul::detail
