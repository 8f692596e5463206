#include "conversions/number_conversions.h"

#include <cstdint>
#include <limits>

#include "base/compiler_switches.h"
#include "conversions/detail/decimal_number.h"
#include "conversions/detail/extended_scaling.h"
#include "conversions/detail/extended_to_double.h"

namespace kokbul {
namespace {

constexpr std::string_view smallest_integer_text = "-2147483648";
constexpr std::uint32_t largest_integer = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t default_radix = 16;
constexpr std::uint32_t highest_radix = 36;
constexpr char radix_mark = '#';
// A NUL or an end-of-file character ends the decimal digits like the text's end.
constexpr unsigned char end_of_text = 0;
constexpr auto end_of_file = static_cast<unsigned char>(end_of_file_character);

// The double next above the largest single-precision value, which itself
// still rounds to that value.
constexpr double single_range_bound = 3.4028234663852890E38;

constexpr unsigned no_digit = 255;

constexpr unsigned radix_digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return no_digit;
}

constexpr std::int32_t with_sign(std::uint32_t magnitude, bool negative) {
  // The 32-bit pattern read as signed, negated modulo 2^32.
  return static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
}

// The digits after the radix mark, to the end of the text.
ScannedInteger scan_radix_digits(std::string_view digits, std::uint32_t radix, bool negative) {
  // Radix 10 keeps the signed limit of the decimal digits; other radices
  // may fill all 32 bits. A value above largest / radix before a digit makes
  // value × radix + digit exceed largest, so, as for the decimal digits, one
  // test of the sum in 64 bits does both tests of a digit.
  const std::uint64_t largest =
      radix == 10 ? largest_integer : std::numeric_limits<std::uint32_t>::max();
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c == radix_mark) return {.failure = ScanFailure::second_radix_mark};
    const unsigned digit = radix_digit_value(static_cast<unsigned char>(c));
    if (digit >= radix) return {.failure = ScanFailure::invalid_integer};
    value = value * radix + digit;
    if (value > largest) return {.failure = ScanFailure::integer_too_large};
  }
  return {with_sign(static_cast<std::uint32_t>(value), negative), ScanFailure::none};
}

}  // namespace

ScannedInteger NumberScanner::scan_integer(std::string_view text) {
  if (text == smallest_integer_text)
    return {std::numeric_limits<std::int32_t>::min(), ScanFailure::none};

  std::size_t index = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    index = 1;
  }
  // A value above 214748364 makes value × 10 + digit at least 2147483650,
  // so testing the sum against 2147483647 in 64 bits does both tests of a
  // digit at once.
  std::uint64_t value = 0;
  for (; index < text.size(); ++index) {
    const auto c = static_cast<unsigned char>(text[index]);
    const unsigned digit = c - static_cast<unsigned>('0');
    if (digit < 10) {
      value = value * 10 + digit;
      if (value > largest_integer) return {.failure = ScanFailure::integer_too_large};
    } else if (c == radix_mark) {
      const auto radix = value == 0 ? default_radix : static_cast<std::uint32_t>(value);
      if (radix == 1 || radix > highest_radix) return {.failure = ScanFailure::radix_out_of_range};
      return scan_radix_digits(text.substr(index + 1), radix, negative);
    } else if (c == end_of_text || c == end_of_file) {
      break;
    } else {
      return {.failure = ScanFailure::invalid_integer};
    }
  }
  return {with_sign(static_cast<std::uint32_t>(value), negative), ScanFailure::none};
}

ScannedReal NumberScanner::scan_real(std::string_view text) {
  const detail::DecimalNumber number = detail::scan_decimal_number(text);
  ScannedReal result;
  result.left_over = !number.reaches_end;
  if (!number.has_digits) return result;

  if (number.mantissa == 0) {
    result.value = 0.0;
  } else if (number.exponent > detail::exponent_limit) {
    result.overflow = true;
    result.value = std::numeric_limits<double>::infinity();
  } else if (number.exponent < -detail::exponent_limit) {
    result.underflow = true;
  } else {
    const detail::RoundedDouble rounded =
        detail::round_to_double(detail::scale_by_power_of_ten(number.mantissa, number.exponent));
    result.value = rounded.value;
    result.overflow = rounded.overflow;
    result.underflow = rounded.underflow;
  }
  // The sign of the text, also on a zero or an overflow.
  result.value = kokbul::bit_cast<double>(kokbul::bit_cast<std::uint64_t>(result.value) |
                                          (std::uint64_t{number.negative} << 63));
  return result;
}

NarrowedReal NumberScanner::narrow_to_single(double value) {
  if (value < -single_range_bound || value > single_range_bound)
    return {0.0F, ScanFailure::beyond_single_range};
  // Under the run's round-to-nearest, ties-to-even setting the conversion
  // rounds exactly, into the subnormals too, and cannot overflow within the
  // bound.
  return {static_cast<float>(value), ScanFailure::none};
}

}  // namespace kokbul
