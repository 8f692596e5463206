#include "conversions/detail/wide_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kokbul::detail {
namespace {

// The stand-in checked against the compiler's own 128-bit integer, which
// every compiler that builds these tests has.
__extension__ using Native = unsigned __int128;

Native native(PortableUint128 value) {
  return (Native{static_cast<std::uint64_t>(value >> 64)} << 64) |
         static_cast<std::uint64_t>(value);
}

PortableUint128 portable(Native value) {
  return (PortableUint128(static_cast<std::uint64_t>(value >> 64)) << 64) |
         PortableUint128(static_cast<std::uint64_t>(value));
}

// Edges of both halves, then random values of every width.
std::vector<Native> operands() {
  const std::uint64_t all = ~std::uint64_t{0};
  std::vector<Native> values = {0,
                                1,
                                2,
                                10,
                                0xFFFFFFFF,
                                std::uint64_t{1} << 32,
                                all,
                                Native{all} + 1,
                                (Native{all} << 64) | all,
                                Native{1} << 127,
                                Native{all} << 32};
  std::mt19937_64 random(2024);
  for (int width = 1; width <= 128; width += 7) {
    for (int i = 0; i < 6; ++i) {
      const Native value = (Native{random()} << 64) | random();
      values.push_back(width == 128 ? value : value & ((Native{1} << width) - 1));
    }
  }
  return values;
}

TEST(PortableUint128, ArithmeticMatchesTheBuiltInType) {
  const std::vector<Native> values = operands();
  for (const Native left : values) {
    for (const Native right : values) {
      const PortableUint128 a = portable(left);
      const PortableUint128 b = portable(right);
      ASSERT_EQ(native(a + b), left + right);
      ASSERT_EQ(native(a - b), left - right);
      ASSERT_EQ(native(a * b), left * right);
      ASSERT_EQ(native(a & b), left & right);
      ASSERT_EQ(native(a | b), left | right);
      ASSERT_EQ(a < b, left < right);
      ASSERT_EQ(a == b, left == right);
      if (right != 0) {
        ASSERT_EQ(native(a / b), left / right);
        ASSERT_EQ(native(a % b), left % right);
      }
    }
  }
}

TEST(PortableUint128, ShiftsAndNarrowingMatchTheBuiltInType) {
  for (const Native value : operands()) {
    const PortableUint128 wide = portable(value);
    for (int count = 0; count < 128; ++count) {
      ASSERT_EQ(native(wide << count), value << count) << count;
      ASSERT_EQ(native(wide >> count), value >> count) << count;
    }
    EXPECT_EQ(static_cast<std::uint64_t>(wide), static_cast<std::uint64_t>(value));
    EXPECT_EQ(static_cast<std::uint16_t>(wide), static_cast<std::uint16_t>(value));
    PortableUint128 incremented = wide;
    EXPECT_EQ(native(++incremented), value + 1);
  }
}

TEST(PortableUint128, ConvertsIntegersAsTheBuiltInTypeDoes) {
  EXPECT_EQ(native(PortableUint128(-1)), static_cast<Native>(-1));
  EXPECT_EQ(native(PortableUint128(-7) + 7), Native{0});
  EXPECT_EQ(native(PortableUint128(0x7FFF)), Native{0x7FFF});
  EXPECT_EQ(native(PortableUint128(std::uint32_t{0xFFFFFFFF})), Native{0xFFFFFFFF});
}

TEST(ByteSwap, ReversesTheEightBytes) {
  EXPECT_EQ(byte_swap(0x0102030405060708), 0x0807060504030201u);
  EXPECT_EQ(byte_swap(0xFF), 0xFF00000000000000u);
  static_assert(byte_swap(byte_swap(0x1234)) == 0x1234);
}

}  // namespace
}  // namespace kokbul::detail
