#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "conversions/number_conversions.h"

namespace kokbul {
namespace {

// The digit of value `value` in a radix integer: 0-9, then letters.
char digit_character(int value, bool upper_case) {
  if (value < 10) return static_cast<char>('0' + value);
  return static_cast<char>((upper_case ? 'A' : 'a') + value - 10);
}

TEST(RadixDigits, EveryDigitOfEveryRadixInEitherCase) {
  for (int radix = 2; radix <= 36; ++radix) {
    for (int value = 0; value < 36; ++value) {
      for (const bool upper_case : {false, true}) {
        const std::string text =
            std::to_string(radix) + "#" + digit_character(value, upper_case) + "1";
        const ScannedInteger scanned = NumberScanner::scan_integer(text);
        if (value < radix) {
          EXPECT_EQ(scanned.failure, ScanFailure::none) << text;
          EXPECT_EQ(scanned.value, value * radix + 1) << text;
        } else {
          EXPECT_EQ(scanned.failure, ScanFailure::invalid_integer) << text;
        }
      }
    }
  }
}

TEST(RadixDigits, CharactersNextToTheDigitRangesAreNoDigits) {
  for (const char neighbour : {'/', ':', '@', '[', '`', '{'}) {
    const std::string text = std::string("36#1") + neighbour;
    EXPECT_EQ(NumberScanner::scan_integer(text).failure, ScanFailure::invalid_integer) << text;
  }
}

TEST(DecimalInteger, EveryOtherByteInsideADecimalIntegerIsInvalid) {
  // A NUL and a Ctrl+Z end the digits; '#' makes the digits before it a
  // radix; every other byte that is no digit is refused where it stands.
  for (int byte = 0; byte < 256; ++byte) {
    const char character = static_cast<char>(byte);
    if ((character >= '0' && character <= '9') || byte == 0 || byte == 26 || character == '#')
      continue;
    const std::string text = std::string("1") + character + "1";
    EXPECT_EQ(NumberScanner::scan_integer(text).failure, ScanFailure::invalid_integer)
        << "byte " << byte;
  }
}

TEST(ScannedText, EndsWhereItsViewEnds) {
  // A value's text is a view into the record: the byte after it belongs to
  // the next value, or is a separator.
  const std::string_view record = "12345 1.25,7";
  EXPECT_EQ(NumberScanner::scan_integer(record.substr(0, 2)).value, 12);
  EXPECT_EQ(NumberScanner::scan_integer(record.substr(0, 5)).value, 12345);
  EXPECT_EQ(NumberScanner::scan_integer(record.substr(0, 5)).failure, ScanFailure::none);
  EXPECT_EQ(NumberScanner::scan_integer(std::string_view("16#FF", 4)).value, 15);
  const ScannedReal real = NumberScanner::scan_real(record.substr(6, 3));
  EXPECT_EQ(real.value, 1.2);
  EXPECT_FALSE(real.left_over);
  EXPECT_FALSE(NumberScanner::scan_real(record.substr(6, 4)).left_over);
}

}  // namespace
}  // namespace kokbul
