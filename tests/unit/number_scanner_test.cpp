#include "conversions/number_conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/compiler_switches.h"

namespace kokbul {
namespace {

using namespace std::string_view_literals;

constexpr ScanFailure ok = ScanFailure::none;
constexpr ScanFailure too_large = ScanFailure::integer_too_large;
constexpr ScanFailure not_an_integer = ScanFailure::invalid_integer;
constexpr ScanFailure beyond_single_range = ScanFailure::beyond_single_range;
constexpr ScanFailure second_radix_mark = ScanFailure::second_radix_mark;
constexpr ScanFailure radix_out_of_range = ScanFailure::radix_out_of_range;

constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr float float_max = std::numeric_limits<float>::max();

struct IntegerCase {
  std::string_view text;
  std::int32_t value;
  ScanFailure failure;
};

// The value is checked whatever the outcome: a failed scan leaves 0, whatever
// digits came before the fault.
void expect_integers(const std::vector<IntegerCase>& cases) {
  for (const IntegerCase& c : cases) {
    const ScannedInteger scanned = NumberScanner::scan_integer(c.text);
    EXPECT_EQ(scanned.failure, c.failure) << '"' << c.text << '"';
    EXPECT_EQ(scanned.value, c.value) << '"' << c.text << '"';
  }
}

TEST(ScanInteger, DecimalIntegersWithTheirLimits) {
  // A text without digits, even with a sign, gives 0 rather than a failure. The digits are held to
  // the positive limit, so 2147483648 is too large. The exception is the exact text "-2147483648";
  // one leading zero is enough to lose it.
  expect_integers({
      {"0", 0, ok},
      {"+0", 0, ok},
      {"-0", 0, ok},
      {"", 0, ok},
      {"+", 0, ok},
      {"-", 0, ok},
      {"007", 7, ok},
      {"3", 3, ok},
      {"+3", 3, ok},
      {"-1", -1, ok},
      {"2147483647", int_max, ok},
      {"-2147483647", -int_max, ok},
      {"-2147483648", int_min, ok},
      {"2147483648", 0, too_large},
      {"-2147483649", 0, too_large},
      {"21474836470", 0, too_large},  // beyond 214748364 before the last digit
      {"99999999999", 0, too_large},
      // Only the exact text gives the smallest integer.
      {"-02147483648", 0, too_large},
      {"+2147483648", 0, too_large},
  });
}

TEST(ScanInteger, ZeroAndEndOfFileCharacterEndTheDecimalDigits) {
  // The sv suffix keeps the NUL and what follows it; a plain literal would be cut there. The
  // literals are split to end an escape in time: written in one piece, \x1a99 would be a single
  // hexadecimal escape and \05 a single octal one.
  expect_integers({
      {"12\0"sv, 12, ok},
      {"12\0x#!"sv, 12, ok},
      {"-12\x1a"
       "99"sv,
       -12, ok},
      {"\x1a"sv, 0, ok},
      {"\0"sv, 0, ok},
      {"-\0"
       "5"sv,
       0, ok},
  });
}

TEST(ScanInteger, RadixIntegers) {
  // A missing radix or a radix of 0 means 16. The digits may fill 32 unsigned bits, which are then
  // taken as signed, so 16#FFFFFFFF is -1. A minus negates modulo 2^32: -16#FFFFFFFF is 2^32 -
  // (2^32 - 1) = 1.
  expect_integers({
      {"16#7fffffff", int_max, ok},
      {"16#FFFFFFFF", -1, ok},
      {"16#80000000", int_min, ok},
      {"-16#80000000", int_min, ok},  // negated modulo 2^32
      {"-16#FFFFFFFF", 1, ok},
      {"-16#FF", -255, ok},
      {"16#1F", 31, ok},
      {"#1f", 31, ok},
      {"#ff", 255, ok},
      {"0#ff", 255, ok},
      {"-#ff", -255, ok},
      {"000016#1", 1, ok},
      {"2#101", 5, ok},
      {"36#z", 35, ok},
      {"36#Z", 35, ok},
      {"36#1z141z3", -1, ok},  // 2^32 − 1
      {"8#37777777777", -1, ok},
      {"10#2147483647", int_max, ok},
      {"16#", 0, ok},
      {"#", 0, ok},
      {"-#", 0, ok},
  });
}

TEST(ScanInteger, RadixFailures) {
  // A radix out of range fails even with no digit after the mark, as in "1#". In 8#40000000000 the
  // digits before the last make 536870912, one more than (2^32 - 1) / 8 = 536870911, so no last
  // digit could make it fit.
  expect_integers({
      {"1#0", 0, radix_out_of_range},
      {"37#0", 0, radix_out_of_range},
      {"2147483647#1", 0, radix_out_of_range},
      {"1#", 0, radix_out_of_range},
      {"16#1#", 0, second_radix_mark},
      {"16##", 0, second_radix_mark},
      {"#1#1", 0, second_radix_mark},
      {"16#g#", 0, not_an_integer},  // the first fault met decides
      {"16#100000000", 0, too_large},
      {"10#2147483648", 0, too_large},  // radix 10 keeps the signed limit
      {"-10#2147483648", 0, too_large},
      {"8#40000000000", 0, too_large},  // above (2^32 − 1) / 8 before the last digit
      {"36#1z141z4", 0, too_large},     // 2^32: the last digit does not fit
      {"2#100000000000000000000000000000000", 0, too_large},
  });
}

TEST(ScanInteger, CharactersThatAreNotAllowedWhereTheyStand) {
  // Blanks fail on either side, so the caller has to cut the value out first; scan_real, by
  // contrast, skips blanks in front.
  expect_integers({
      {"16#g", 0, not_an_integer},
      {"8#8", 0, not_an_integer},
      {"2#2", 0, not_an_integer},
      {"1.0", 0, not_an_integer},
      {"1E3", 0, not_an_integer},
      {"1+2", 0, not_an_integer},
      {"--5", 0, not_an_integer},
      {"+-5", 0, not_an_integer},
      {"3x", 0, not_an_integer},
      {"abc", 0, not_an_integer},
      {"0x1F", 0, not_an_integer},
      {" 5", 0, not_an_integer},
      {"5 ", 0, not_an_integer},
      {"\xC3\xA9", 0, not_an_integer},
      // In the digits after the radix mark, NUL and code 26 are characters
      // like any other.
      {"16#\0"sv, 0, not_an_integer},
      {"16#1\x1a"sv, 0, not_an_integer},
      {"16#-1", 0, not_an_integer},
  });
}

// Writes `value` in `radix` with digits 0-9 and a-z.
std::string radix_text(std::uint64_t value, unsigned radix) {
  constexpr std::string_view digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string text;
  // Runs at least once, so 0 still gives a digit. Remainders come lowest digit first, hence the
  // insertion at the front: 255 in radix 16 becomes 16#ff.
  do {
    text.insert(text.begin(), digits[static_cast<std::size_t>(value % radix)]);
    value /= radix;
  } while (value != 0);
  return std::to_string(radix) + "#" + text;
}

TEST(ScanInteger, EveryRadixFillsExactlyThirtyTwoBits) {
  constexpr std::uint64_t all_bits = 0xFFFFFFFF;
  for (unsigned radix = 2; radix <= 36; ++radix) {
    // Radix 10 keeps the signed limit, so 4294967295 would fail there instead of giving -1.
    if (radix == 10) continue;
    const std::string largest = radix_text(all_bits, radix);
    EXPECT_EQ(NumberScanner::scan_integer(largest).value, -1) << largest;
    EXPECT_EQ(NumberScanner::scan_integer("-" + largest).value, 1) << largest;
    // The top bit is set, so the result has to come out negative.
    const std::string odd = radix_text(0x9ABCDEF1, radix);
    EXPECT_EQ(NumberScanner::scan_integer(odd).value, static_cast<std::int32_t>(0x9ABCDEF1U))
        << odd;
    // 2^32 is the smallest number that does not fit. all_bits * radix is the largest fitting text
    // with a 0 added, so there the multiplication overflows, not the addition of a digit. The
    // products stay far below 2^64.
    for (const std::uint64_t over : {all_bits + 1, all_bits + radix - 1, all_bits * radix}) {
      EXPECT_EQ(NumberScanner::scan_integer(radix_text(over, radix)).failure, too_large)
          << radix_text(over, radix);
    }
  }
}

// Rows give the flags by position: false, false, true means underflow alone.
struct RealCase {
  std::string_view text;
  double value;
  bool overflow = false;
  bool left_over = false;
  bool underflow = false;
};

void expect_reals(const std::vector<RealCase>& cases) {
  for (const RealCase& c : cases) {
    const ScannedReal scanned = NumberScanner::scan_real(c.text);
    // Bit patterns, so that the sign of a zero counts.
    EXPECT_EQ(kokbul::bit_cast<std::uint64_t>(scanned.value),
              kokbul::bit_cast<std::uint64_t>(c.value))
        << '"' << c.text << "\" gave " << scanned.value;
    EXPECT_EQ(scanned.overflow, c.overflow) << '"' << c.text << '"';
    EXPECT_EQ(scanned.left_over, c.left_over) << '"' << c.text << '"';
    EXPECT_EQ(scanned.underflow, c.underflow) << '"' << c.text << '"';
  }
}

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(ScanReal, NotationsOfOneNumber) {
  // A sign after the digits starts an exponent even without a letter, so 1.5+1 is 15 and 1-2 is
  // 0.01. D and E mean the same. Hexadecimal literals name the exact double expected where the
  // decimal number has none.
  expect_reals({
      {"1.5", 1.5},
      {"-.5E1", -5.0},
      {"15E-1", 1.5},
      {"1.5E1", 15.0},
      {"1.5e1", 15.0},
      {"1.5D1", 15.0},
      {"1.5d1", 15.0},
      {"1.5+1", 15.0},
      {"1.5E+1", 15.0},
      {"1.5D-1", 0x1.3333333333333p-3},
      {"1.5-1", 0x1.3333333333333p-3},
      {"1-2", 0.01},
      {"1+5", 1.0E5},
      {"+5.", 5.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"0.1", 0x1.999999999999ap-4},
      {"00000.00100", 0.001},
      {"  1.5", 1.5},
      {"\t\r\n2", 2.0},
      {"1E0000000000000000000000000000001", 10.0},
  });
}

TEST(ScanReal, ZerosKeepTheirSign) {
  // A zero mantissa decides the result by itself: 0E99999 raises no overflow and -0.000E-99999 no
  // underflow, and the sign survives.
  expect_reals({
      {"0", 0.0},
      {"-0", -0.0},
      {"-0E5", -0.0},
      {"0E99999", 0.0},
      {"-0.000E-99999", -0.0},
      {"000", 0.0},
  });
}

TEST(ScanReal, DecimalExponentLimits) {
  // Overflow gives a signed infinity, and an exponent far too small gives a signed zero. 1E-46 and
  // 1E-40 are tiny only for a float; as doubles they are normal numbers, so no flag is set.
  expect_reals({
      {"1E400", infinity, true},
      {"1E5200", infinity, true},
      {"1E5201", infinity, true},
      {"-1E400", -infinity, true},
      {"1E99999999999999999999", infinity, true},
      {"1E-400", 0.0, false, false, true},
      {"-1E-400", -0.0, false, false, true},
      {"1E-5200", 0.0, false, false, true},
      {"1E-5201", 0.0, false, false, true},
      {"1E-99999999999999999999", 0.0, false, false, true},
      {"1E-46", 0x1.244ce242c5561p-153},
      {"1E-40", 0x1.16c262777579cp-133},
      // The exponent is judged after the mantissa's own places.
      {"0.00001E5202", infinity, true},
      {"100000E-5202", 0.0, false, false, true},
  });
}

TEST(ScanReal, EdgesOfTheDoubleRange) {
  expect_reals({
      {"1.7976931348623157E308", 0x1.fffffffffffffp+1023},
      {"1.7976931348623158E308", 0x1.fffffffffffffp+1023},
      {"1.7976931348623159E308", infinity, true},
      {"2.2250738585072014E-308", 0x1p-1022},
      {"2.2250738585072011E-308", 0x0.fffffffffffffp-1022, false, false, true},
      // Rounded up out of the subnormals: the smallest normal value, no underflow.
      {"2.2250738585072012E-308", 0x1p-1022},
      {"4.9406564584124654E-324", 0x0.0000000000001p-1022, false, false, true},
      {"2.4703282292062328E-324", 0x0.0000000000001p-1022, false, false, true},
      {"2.4703282292062327E-324", 0.0, false, false, true},
  });
}

// Where the scanner's own roundings give another double than the exact
// decimal value would.
TEST(ScanReal, ItsRoundingsDecideAgainstTheNearestDouble) {
  // Doubles just above 2^53 lie 2 apart. 9007199254740995 is 2^53 + 3, halfway between 2^53 + 2
  // and 2^53 + 4; rounding to even would take the upper one, the scanner takes the lower. In the
  // last row the 25th digit, 5, turns the nines into zeros, and 338485563822 is left to be scaled
  // by 10^247.
  expect_reals({
      // An exact half goes toward zero, not to the even neighbour.
      {"9007199254740995", 0x1.0000000000001p+53},
      {"5902E18", 0x1.3ff2b421dd237p+72},
      // Only 24 digits count: the 25th (1) is dropped, and what is left is
      // an exact half.
      {"9007199254740993.000000001", 0x1p+53},
      // The 25th digit (5) rounds the others up, but the cut of the
      // significand to 64 bits then lowers the value below the half.
      {"9007199254740993.000000005", 0x1p+53},
      // The cut to 64 bits before the first multiplication.
      {"6.894141476872462779359E7", 0x1.06fd99b132c8cp+26},
      // The carries of the word products below 2^64 are lost.
      {"2305875386418921992E16", 0x1.1c38990885baep+114},
      // A rounding carry that turns nines into zeros drops those zeros too,
      // and the shorter mantissa is scaled by a larger power.
      {"3384855638219999999999995E234", 0x1.c2dcb9dfe802dp+858},
  });
}

// Two texts that must give the same double, bit for bit.
struct SameRealCase {
  // Owned strings, not views: several texts are built by concatenation, and a view of such a
  // temporary would dangle once the table is built.
  std::string text;
  std::string same_as;
};

TEST(ScanReal, OnlyTwentyFourDigitsRoundedByTheTwentyFifthCount) {
  const std::vector<SameRealCase> cases = {
      {"123456789012345678901234567890", "123456789012345678901235E6"},
      {"1234567890.12345678901234567890", "1234567890.12345678901235"},
      {"9999999999999999999999995", "1E25"},
      {"99999999999999999999999949999", "999999999999999999999999E5"},
      {"0.0000000000123456789012345678901234999", "1.23456789012345678901235E-11"},
      // Stored digits that end in zeros, more and fewer than eight of them.
      {"0.1000000000000000000000001", "0.1"},
      {"0.1234500000000000000000001", "0.12345"},
      {"1200000000000000000000000000", "12E26"},
      // A fraction after a full store of integer digits is ignored.
      {"12345678901234567890123456.789", "123456789012345678901235E2"},
      {std::string(300, '1') + "E-300", "111111111111111111111111E-24"},
      {"0." + std::string(10000, '3'), "0.333333333333333333333333"},
      {"1" + std::string(5000, '0') + "E-5000", "1"},
      {"0." + std::string(5000, '0') + "1E5001", "1"},
      // The written exponent is taken as 5201 before the mantissa's places
      // are counted against it.
      {"0." + std::string(5000, '0') + "1E5205", "1E200"},
  };
  for (const SameRealCase& c : cases) {
    const ScannedReal scanned = NumberScanner::scan_real(c.text);
    const ScannedReal expected = NumberScanner::scan_real(c.same_as);
    EXPECT_EQ(kokbul::bit_cast<std::uint64_t>(scanned.value),
              kokbul::bit_cast<std::uint64_t>(expected.value))
        << c.text.substr(0, 40);
    EXPECT_FALSE(scanned.overflow || scanned.left_over || scanned.underflow)
        << c.text.substr(0, 40);
  }
}

TEST(ScanReal, VeryLongTextsStillMeetTheExponentLimits) {
  // Neither text has a written exponent; the places alone, 10^6000 and 10^-6001, pass the limits.
  const std::string huge = "1" + std::string(6000, '0');
  EXPECT_TRUE(NumberScanner::scan_real(huge).overflow);
  const std::string tiny = "0." + std::string(6000, '0') + "1";
  EXPECT_TRUE(NumberScanner::scan_real(tiny).underflow);
  EXPECT_EQ(NumberScanner::scan_real(tiny).value, 0.0);
}

TEST(ScanReal, CharactersAfterTheNumberOrNoNumber) {
  expect_reals({
      {"1.5Q3", 1.5, false, true},
      {"1.5q3", 1.5, false, true},
      {"1.5E", 1.5, false, true},
      {"1.5E+", 1.5, false, true},
      {"1.5+", 1.5, false, true},
      {"1.5E+-3", 1.5, false, true},
      {"1.2.3", 1.2, false, true},
      {"1.5.2", 1.5, false, true},
      {"1E5+3", 1.0E5, false, true},
      {"1.5 ", 1.5, false, true},
      {"1\0"sv, 1.0, false, true},
      {"E5", 0.0, false, true},
      {".", 0.0, false, true},
      {".E5", 0.0, false, true},
      {"+", 0.0, false, true},
      {"-", 0.0, false, true},
      {"", 0.0, false, true},
      {"abc", 0.0, false, true},
      {"#5", 0.0, false, true},
      // The bytes next to the digits, '/' and ':', end the digits of each
      // part: the integer part, the fraction, beyond 19 digits, the exponent.
      {"1:5", 1.0, false, true},
      {"1/5", 1.0, false, true},
      {"1.2:5", 1.2, false, true},
      {"1.:5", 1.0, false, true},
      {"0.123456789:5", 0.123456789, false, true},
      {"123456789012345678901:5", 123456789012345678901.0, false, true},
      {"1E2:5", 1.0E2, false, true},
      {"1E:5", 1.0, false, true},
      {":5", 0.0, false, true},
      // Overflow is judged on the part used.
      {"1E400X", infinity, true, true},
  });
}

TEST(NarrowToSingle, RangeBoundAndTiesToEven) {
  // Slightly above float_max and still accepted, while the next double is refused. Rounding to the
  // nearest float would let somewhat larger values through, such as 3.4028235E38.
  constexpr double bound = 3.4028234663852890E38;
  struct NarrowCase {
    double value;
    float single;
    ScanFailure failure;
  };
  // Here an exact half goes to the even neighbour, unlike in scan_real: 16777217 lies between
  // 16777216 and 16777218 and goes down, 16777219 goes up to 16777220. A value too small for a
  // float is no failure; it becomes a zero that keeps its sign.
  const std::vector<NarrowCase> cases = {
      {1.5, 1.5F, ok},
      {0x1.3333333333333p-3, 0x1.333334p-3F, ok},
      {bound, float_max, ok},
      {-bound, -float_max, ok},
      {3.4028234663852886E38, float_max, ok},
      {std::nextafter(bound, infinity), 0.0F, beyond_single_range},
      {std::nextafter(-bound, -infinity), 0.0F, beyond_single_range},
      {infinity, 0.0F, beyond_single_range},
      {-infinity, 0.0F, beyond_single_range},
      {16777217.0, 16777216.0F, ok},
      {16777219.0, 16777220.0F, ok},
      {-16777217.0, -16777216.0F, ok},
      {0x1.16c262777579cp-133, 0x1.16c2p-133F, ok},  // a subnormal single
      {0x1p-150, 0.0F, ok},                          // half the smallest subnormal goes to even
      {0x1.0000000000001p-150, 0x1p-149F, ok},
      {-1.0E-50, -0.0F, ok},
      {-0.0, -0.0F, ok},
  };
  for (const NarrowCase& c : cases) {
    const NarrowedReal narrowed = NumberScanner::narrow_to_single(c.value);
    EXPECT_EQ(narrowed.failure, c.failure) << c.value;
    if (c.failure == ok) {
      EXPECT_EQ(kokbul::bit_cast<std::uint32_t>(narrowed.value),
                kokbul::bit_cast<std::uint32_t>(c.single))
          << c.value;
    }
  }
}

// A real target receives the scanned value narrowed to single precision;
// the input statement fails on the overflow flag first, then on characters
// left over, then on the single-precision range.
enum class Target { assigned, overflow, left_over, beyond_single };

// The order matters when several conditions hold: 1E400X overflows, has an X left over and, being
// infinite, is beyond the single range too, and must come out as overflow.
Target target_outcome(const ScannedReal& scanned, const NarrowedReal& narrowed) {
  if (scanned.overflow) return Target::overflow;
  if (scanned.left_over) return Target::left_over;
  if (narrowed.failure == ScanFailure::beyond_single_range) return Target::beyond_single;
  return Target::assigned;
}

TEST(RealTarget, TextsForASinglePrecisionTarget) {
  struct TargetCase {
    std::string_view text;
    float value;
    Target outcome;
  };
  // An underflowing text such as 1E-400 is assigned as 0, not refused. The failures for size stay
  // apart: 1E400 is already infinite as a double, while 1E39 fails only when narrowed.
  const std::vector<TargetCase> cases = {
      {"1.5", 1.5F, Target::assigned},
      {"-.5E1", -5.0F, Target::assigned},
      {"1.5D-1", 0.150000006F, Target::assigned},
      {"1.5-1", 0.150000006F, Target::assigned},
      {"1+5", 1.0E5F, Target::assigned},
      {"+5.", 5.0F, Target::assigned},
      {"5.", 5.0F, Target::assigned},
      {".5", 0.5F, Target::assigned},
      {"1.5E1", 15.0F, Target::assigned},
      {"1.5D1", 15.0F, Target::assigned},
      {"1.5+1", 15.0F, Target::assigned},
      {"15E-1", 1.5F, Target::assigned},
      {"0.1", 0.100000001F, Target::assigned},
      {"0E99999", 0.0F, Target::assigned},
      {"-0", -0.0F, Target::assigned},
      {"1E5201", 0.0F, Target::overflow},
      {"1E5200", 0.0F, Target::overflow},
      {"1E400", 0.0F, Target::overflow},
      {"1E400X", 0.0F, Target::overflow},
      {"1E-5201", 0.0F, Target::assigned},
      {"1E-400", 0.0F, Target::assigned},
      {"1E-46", 0.0F, Target::assigned},
      {"1E-50", 0.0F, Target::assigned},
      {"1E-40", 9.99994610E-41F, Target::assigned},
      {"1E39", 0.0F, Target::beyond_single},
      {"3.4028235E38", 0.0F, Target::beyond_single},
      {"-3.4028235E38", 0.0F, Target::beyond_single},
      {"3.4028234663852886E38", float_max, Target::assigned},
      {"3.4028234663852890E38", float_max, Target::assigned},
      {"16777217", 16777216.0F, Target::assigned},
      {"16777219", 16777220.0F, Target::assigned},
      // First rounded to the double 16777217.0, which is then an exact half.
      {"16777217.0000000001", 16777216.0F, Target::assigned},
      {"1.5Q3", 0.0F, Target::left_over},
      {"1.5E", 0.0F, Target::left_over},
      {"1.5E+", 0.0F, Target::left_over},
      {"E5", 0.0F, Target::left_over},
      {".", 0.0F, Target::left_over},
      {"-", 0.0F, Target::left_over},
      {"+", 0.0F, Target::left_over},
      {"1.2.3", 0.0F, Target::left_over},
      {"1.5.2", 0.0F, Target::left_over},
      {"1E", 0.0F, Target::left_over},
      {"abc", 0.0F, Target::left_over},
  };
  for (const TargetCase& c : cases) {
    const ScannedReal scanned = NumberScanner::scan_real(c.text);
    // Narrowed even when the scan failed, which does no harm because target_outcome looks at the
    // scan's flags first.
    const NarrowedReal narrowed = NumberScanner::narrow_to_single(scanned.value);
    EXPECT_EQ(target_outcome(scanned, narrowed), c.outcome) << '"' << c.text << '"';
    if (c.outcome == Target::assigned) {
      EXPECT_EQ(kokbul::bit_cast<std::uint32_t>(narrowed.value),
                kokbul::bit_cast<std::uint32_t>(c.value))
          << '"' << c.text << '"';
    }
  }
}

// Any bytes, of any length, give a number or one of the scanner's failures.
// Each text sits in a heap block of exactly its size, so that a read past
// its end is caught by the address sanitizer.
TEST(NumberScanner, AnyBytesOfAnyLengthAreSafe) {
  // Mostly characters the number notations use, with NUL, code 26 and a byte above 127 among them.
  // The sv suffix keeps what follows the NUL.
  constexpr std::string_view likely = "0123456789+-.#eEdDqQzZ \t\r\n\0\x1a\xff"sv;
  // The seed is fixed, so each run tries the same texts and a failure can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 20000; ++round) {
    // Every hundredth round may reach 1999 bytes, the others 39. A length of 0 is possible and
    // tries the empty text.
    const std::size_t length = random() % (round % 100 == 0 ? 2000 : 40);
    const auto block = std::make_unique<char[]>(length);
    for (std::size_t i = 0; i < length; ++i) {
      block[i] = random() % 4 == 0 ? static_cast<char>(random()) : likely[random() % likely.size()];
    }
    const std::string_view text(block.get(), length);

    const ScanFailure failure = NumberScanner::scan_integer(text).failure;
    // beyond_single_range is not among the accepted results, since it belongs to narrowing.
    EXPECT_TRUE(failure == ok || failure == too_large || failure == not_an_integer ||
                failure == second_radix_mark || failure == radix_out_of_range);
    const ScannedReal real = NumberScanner::scan_real(text);
    EXPECT_FALSE(std::isnan(real.value));
    // Infinity and the overflow flag have to come together; neither may occur alone.
    EXPECT_EQ(std::isinf(real.value), real.overflow);
    if (!real.overflow && !real.left_over) {
      const ScanFailure narrowed = NumberScanner::narrow_to_single(real.value).failure;
      EXPECT_TRUE(narrowed == ok || narrowed == beyond_single_range);
    }
  }
}

}  // namespace
}  // namespace kokbul
