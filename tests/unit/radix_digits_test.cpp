/*
 * Checks how NumberScanner::scan_integer reads the digits of integers written as radix#digits.
 */
#include <gtest/gtest.h>

#include <string>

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
    // Values run to 35 in each radix, so digits at or above the radix are tried as well and must
    // be refused.
    for (int value = 0; value < 36; ++value) {
      for (const bool upper_case : {false, true}) {
        // The closing 1 is a digit in each radix and gives the tested digit a place value: 16#f1
        // is 15 * 16 + 1 = 241.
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
  // In ASCII these stand just outside 0-9, A-Z and a-z, where a range check off by one would let
  // them in.
  for (const char neighbour : {'/', ':', '@', '[', '`', '{'}) {
    const std::string text = std::string("36#1") + neighbour;
    EXPECT_EQ(NumberScanner::scan_integer(text).failure, ScanFailure::invalid_integer) << text;
  }
}

}  // namespace
}  // namespace kokbul
