#pragma once

// The exact conversions between the text of free-form values and numbers:
// scan an integer, scan a real, narrow a real to single precision, format a
// single-precision real. Pure functions: no state, no allocation, no
// floating-point exception raised on the way, the same bits on every
// system. They know nothing of consoles or reports; a caller turns a
// ScanFailure into whatever its statement reports. Everything else of
// conversions/ is in detail/.

#include <array>
#include <cstdint>
#include <string_view>

namespace kokbul {

// The end-of-file character, typed as Ctrl+Z: a console line that holds it
// ends the input, and in a value it ends the digits of a decimal integer.
inline constexpr char end_of_file_character = 26;

// Why a text gives no integer, or a real fits no single-precision target.
enum class ScanFailure : std::uint8_t {
  none,
  integer_too_large,   // beyond the signed 32-bit range, or a radix part beyond its bounds
  invalid_integer,     // a character that is not allowed where it stands
  second_radix_mark,   // a second '#'
  radix_out_of_range,  // a radix of 1 or above 36
  beyond_single_range  // a magnitude above the largest single-precision value
};

struct ScannedInteger {
  std::int32_t value = 0;  // 0 when the scan failed
  ScanFailure failure = ScanFailure::none;
};

// A real in double precision with its flags. Scanning a real never fails;
// the caller decides what the flags mean.
struct ScannedReal {
  double value = 0.0;
  bool overflow = false;   // beyond the extended or the double range
  bool left_over = false;  // characters after the number, or no number at all
  bool underflow = false;  // below the normal double range; informs only
};

struct NarrowedReal {
  float value = 0.0F;  // 0 when narrowing failed
  ScanFailure failure = ScanFailure::none;
};

// Turns the text of one free-form value into a number.
class NumberScanner {
 public:
  // Decimal integers with an optional sign ("-17", "+5"), and radix
  // integers: "16#1F" is 31, "#1F" alone means radix 16, "2#101" is 5; a
  // radix part may fill all 32 bits, "16#FFFFFFFF" being -1. The exact text
  // "-2147483648" is the lowest value. A NUL or a Ctrl+Z byte ends decimal
  // digits as the text's end does. The text is taken whole: any other
  // character fails with invalid_integer.
  static ScannedInteger scan_integer(std::string_view text);

  // Decimal reals such as "-.5E1", "1.5D-1" and "1.5+3" (1500), after
  // leading blanks, tabs, carriage returns and line feeds. The at most 24
  // leading significant digits (the 25th rounding them, half up) are scaled
  // by their power of ten in an extended format with an 80-bit significand,
  // then rounded to double, a cut-off part of exactly half a unit going
  // toward zero. Beyond the double range the value is an infinity with the
  // overflow flag; below it a subnormal or zero with the underflow flag;
  // every result carries the text's sign.
  static ScannedReal scan_real(std::string_view text);

  // Rounds to single precision, to nearest with ties to even, into the
  // subnormals too. Fails with beyond_single_range when the magnitude is
  // above 3.4028234663852890E38, the largest double that still rounds to
  // the largest single-precision value.
  static NarrowedReal narrow_to_single(double value);
};

// The display text of one real: 8 to 15 characters, no blank around it.
struct RealText {
  static constexpr int capacity = 15;
  std::array<char, capacity> chars{};
  int length = 0;

  std::string_view view() const { return {chars.data(), static_cast<std::size_t>(length)}; }
};

// The seven-digit display form of single-precision values in output records.
class RealFormatter {
 public:
  // Fixed-point with six decimals for magnitudes from 1 to below 10 000 000
  // (2.000000, -1234567.000000), otherwise one digit, six decimals and a
  // two-digit exponent (3.333333E-01, 0.000000E+00 for either zero, no
  // sign on a zero). The seven digits are the exact value rounded first to
  // 17 digits and then to 7, each by its next digit, 5 to 9 rounding up.
  // Infinities and NaNs are 1#INF, 1#IND (the NaN an invalid operation
  // delivers), 1#QNAN or 1#SNAN, filled with points to 13 characters.
  static RealText format_real(float value);
};

}  // namespace kokbul
