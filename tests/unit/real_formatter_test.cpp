/*
 * Checks the text RealFormatter::format_real gives a float: fixed form from one to below ten
 * million, exponent form for other finite values, and dotted markers for infinities and NaNs.
 * Tables of FormatCase go through expect_texts, which compares both the characters and the stored
 * length. The display rounds twice, to 17 digits and then to seven; the first step is also tested
 * by itself through detail::seventeen_digits.
 */
#include "conversions/number_conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/compiler_switches.h"
#include "conversions/detail/decimal_digits.h"

namespace kokbul {
namespace {

struct FormatCase {
  const char* name;
  float value;
  std::string_view text;
};

// Reaches values by their exact encoding, such as NaNs with a chosen payload, which a decimal
// literal cannot spell.
float from_bits(std::uint32_t bits) { return kokbul::bit_cast<float>(bits); }

void expect_texts(const FormatCase* cases, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) {
    const FormatCase& c = cases[index];
    const RealText text = RealFormatter::format_real(c.value);
    EXPECT_EQ(text.view(), c.text) << c.name;
    EXPECT_EQ(static_cast<std::size_t>(text.length), c.text.size()) << c.name;
  }
}

// Deduces the number of cases from the array, so a row can be added without keeping a count. The
// call inside passes a pointer and a count and so picks the overload above, not this one again.
template <std::size_t count>
void expect_texts(const FormatCase (&cases)[count]) {
  expect_texts(cases, count);
}

TEST(RealFormatter, FixedFormFromOneToBelowTenMillion) {
  // Digits after the seventh are filled with zeros, not taken from the stored value: 123456.7F
  // holds 123456.703125 but shows 123456.700000. For 8388607.5 the eighth digit is the 5, which
  // carries into the seventh.
  const FormatCase cases[] = {
      {"two", 2.0F, "2.000000"},
      {"minus two", -2.0F, "-2.000000"},
      {"one", 1.0F, "1.000000"},
      {"ten", 10.0F, "10.000000"},
      {"123.4 shows no digit of its binary error", 123.4F, "123.400000"},
      {"123456.7 keeps seven digits", 123456.7F, "123456.700000"},
      {"8388607.5, 8th digit 5 rounds up", 8388607.5F, "8388608.000000"},
      {"largest with seven digits", 9999999.0F, "9999999.000000"},
      {"1234567", 1234567.0F, "1234567.000000"},
      {"widest text", -1234567.0F, "-1234567.000000"},
  };
  expect_texts(cases);
}

TEST(RealFormatter, ExponentFormBelowOneAndFromTenMillion) {
  // From 8388608 up a float has no fraction, so nothing lies between 9999999 and 10000000 that
  // could round across the border of the two forms. At the lower border 0.99999994 has the digits
  // 9999999 and then 4, so it stays below one.
  const FormatCase cases[] = {
      {"minus one half", -0.5F, "-5.000000E-01"},
      {"one third", 1.0F / 3.0F, "3.333333E-01"},
      {"one tenth", 0.1F, "1.000000E-01"},
      {"largest below one, 8th digit 4 cuts", 0.99999994F, "9.999999E-01"},
      {"ten million", 1.0E7F, "1.000000E+07"},
      {"16777215 rounds to seven digits", 16777215.0F, "1.677722E+07"},
      {"largest finite", std::numeric_limits<float>::max(), "3.402823E+38"},
      {"negative largest finite", -std::numeric_limits<float>::max(), "-3.402823E+38"},
      {"1.0E20, through the division by five", 1.0E20F, "1.000000E+20"},
  };
  expect_texts(cases);
}

TEST(RealFormatter, ZeroOfEitherSignShowsNoSign) {
  const FormatCase cases[] = {
      {"zero", 0.0F, "0.000000E+00"},
      {"negative zero", -0.0F, "0.000000E+00"},
  };
  expect_texts(cases);
}

// The 8th of the 17 digits decides, 5 up and 4 down: a tie goes up, not to
// even, and the carry runs through nines.
TEST(RealFormatter, SevenDigitRoundingGoesHalfUpAndCarries) {
  // Half to even would leave 4194304.5 at 4194304 and 10000005 at 1.000000E+07. 1.0E-5F is stored
  // as about 9.99999975E-06: its eighth digit 7 carries through all seven nines, and the exponent
  // must go from -6 to -5 with it.
  const FormatCase cases[] = {
      {"tie in the fixed form, 7th digit even", 4194304.5F, "4194305.000000"},
      {"tie in the exponent form, 7th digit even", 10000005.0F, "1.000001E+07"},
      {"carry through six nines", from_bits(0x3FFF'FFFF), "2.000000"},  // 1.99999988
      {"carry through nines into the point", 1299999.5F, "1300000.000000"},
      {"carry into a new leading digit, negative exponent", 1.0E-5F, "1.000000E-05"},
      {"carry into a new leading digit, exponent 37 to 38", 1.0E38F, "1.000000E+38"},
      {"carry into a new leading digit, exponent -33 to -32", from_bits(0x0A4F'B11E),
       "1.000000E-32"},  // 9.9999995E-33
      {"just below a carry", from_bits(0x0A4F'B11D), "9.999999E-33"},
  };
  expect_texts(cases);
}

TEST(RealFormatter, SubnormalsKeepSevenDigits) {
  // The largest subnormal, about 1.17549421E-38, and the smallest normal, about 1.17549435E-38,
  // first differ in the eighth digit, where both are cut; hence the same text.
  const FormatCase cases[] = {
      {"smallest subnormal", std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {"negative smallest subnormal", -std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
      {"two smallest subnormals", from_bits(0x0000'0002), "2.802597E-45"},
      {"3.0E-39, 8th digit 6 rounds up", 3.0E-39F, "3.000001E-39"},
      {"largest subnormal", from_bits(0x007F'FFFF), "1.175494E-38"},
      {"smallest normal", std::numeric_limits<float>::min(), "1.175494E-38"},
  };
  expect_texts(cases);
}

// The sign and the payload never show, except that they tell the NaN of an
// invalid operation from the other quiet ones.
TEST(RealFormatter, InfinitiesAndNaNsFillThirteenColumns) {
  // A NaN is quiet when the top bit of its significand, 0x0040'0000, is set. 1#IND needs the sign,
  // that bit and an otherwise empty payload together: dropping the sign (0x7FC0'0000) or adding a
  // payload bit (0xFFC0'0001) gives 1#QNAN. Thirteen columns is also the width of a negative
  // number in exponent form.
  const FormatCase cases[] = {
      {"positive infinity", from_bits(0x7F80'0000), "1#INF........"},
      {"negative infinity", from_bits(0xFF80'0000), "1#INF........"},
      {"NaN of an invalid operation", from_bits(0xFFC0'0000), "1#IND........"},
      {"same NaN without its sign", from_bits(0x7FC0'0000), "1#QNAN......."},
      {"negative quiet NaN with a payload", from_bits(0xFFC0'0001), "1#QNAN......."},
      {"quiet NaN with every bit set", from_bits(0xFFFF'FFFF), "1#QNAN......."},
      {"signalling NaN, lowest payload", from_bits(0x7F80'0001), "1#SNAN......."},
      {"negative signalling NaN, full payload", from_bits(0xFFBF'FFFF), "1#SNAN......."},
  };
  expect_texts(cases);
}

struct DigitsCase {
  const char* name;
  // The input is binary_significand * 2^binary_exponent, and the significand need not be
  // normalized: 1 with -149 is the smallest subnormal. The expected result reads as 0.significand
  // * 10^exponent, so ten million has exponent 8, not 7.
  std::uint32_t binary_significand;
  int binary_exponent;
  std::uint64_t significand;
  int exponent;
};

// No single-precision value has 4999999999 as its digits 8 to 17 with an
// 18th digit of 5 or more, so the two roundings never differ in a display
// text; the 17-digit rounding is checked here on its own.
TEST(SeventeenDigits, EighteenthDigitDecidesOnTheExactValue) {
  // 2^-25 is exactly 2.98023223876953125E-08. Its first 17 digits end in 12 and the 18th is a 5
  // with nothing after it, so rounding up gives an end of 13 where half to even would keep 12.
  const DigitsCase cases[] = {
      {"2^-25 ends in an exact 5: up, not to even", 1, -25, 29802322387695313, -7},
      {"0.1: 18th digit 9", 0xCC'CCCD, -27, 10000000149011612, 0},
      {"one third: 18th digit 5 and more behind it", 0xAA'AAAB, -25, 33333334326744080, 0},
      {"1.0E20: 18th digit 4 cuts", 0xAD'78EC, 43, 10000000200408773, 21},
      {"largest finite", 0xFF'FFFF, 104, 34028234663852886, 39},
      {"smallest subnormal", 1, -149, 14012984643248171, -44},
      {"exact power of ten", 0x98'9680, 0, 10000000000000000, 8},
      // 10 + 2^-16 = 10.0000152587890625: an 18th digit of exactly 5, with
      // nothing behind it, still rounds up.
      {"18 digits, the last a 5: up", 0xA0'0010, -20, 10000015258789063, 2},
  };
  for (const DigitsCase& c : cases) {
    const detail::DecimalDigits digits =
        detail::seventeen_digits(c.binary_significand, c.binary_exponent);
    EXPECT_EQ(digits.significand, c.significand) << c.name;
    EXPECT_EQ(digits.exponent, c.exponent) << c.name;
  }
}

}  // namespace
}  // namespace kokbul
