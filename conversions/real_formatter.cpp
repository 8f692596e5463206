#include "conversions/number_conversions.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/compiler_switches.h"
#include "conversions/detail/decimal_digits.h"

namespace kokbul {
namespace {

constexpr int shown_digits = 7;
constexpr int decimals = 6;
constexpr int largest_fixed_exponent = 7;  // fixed-point below 10 000 000
constexpr std::size_t special_width = 13;

// The 17 digits keep their first 7; the 8th decides the rounding.
constexpr std::uint64_t ten_to_digits_after_eighth = 1'000'000'000;  // 10^(17 − 8)
constexpr std::uint32_t ten_to_shown_digits = 10'000'000;
constexpr std::uint32_t ten_to_decimals = 1'000'000;

constexpr std::uint32_t sign_bit = 0x8000'0000;
constexpr std::uint32_t quiet_bit = 0x0040'0000;
constexpr std::uint32_t fraction_mask = 0x007F'FFFF;
constexpr std::uint32_t biased_exponent_all_ones = 0xFF;
constexpr int fraction_width = 23;
constexpr std::uint32_t hidden_bit = 1U << fraction_width;
// value = significand × 2^(biased exponent − 127 − 23); subnormals take the
// biased exponent 1 without the hidden bit.
constexpr int exponent_offset = 127 + fraction_width;
constexpr int subnormal_exponent = 1 - exponent_offset;
// The NaN that an invalid operation delivers: sign and quiet bit, no payload.
constexpr std::uint32_t invalid_operation_nan = sign_bit | 0x7F80'0000 | quiet_bit;

RealText special_text(std::string_view name) {
  RealText text;
  for (std::size_t index = 0; index < special_width; ++index) {
    text.chars[index] = index < name.size() ? name[index] : '.';
  }
  text.length = static_cast<int>(special_width);
  return text;
}

RealText not_finite_text(std::uint32_t bits) {
  const std::uint32_t fraction = bits & fraction_mask;
  if (fraction == 0) return special_text("1#INF");
  if (bits == invalid_operation_nan) return special_text("1#IND");
  if ((fraction & quiet_bit) != 0) return special_text("1#QNAN");
  return special_text("1#SNAN");
}

// The seven digits of `seven` with the decimal point after the first
// `before_point` of them. Each character goes straight to its place: none is
// written twice or moved.
char* put_digits_with_point(char* out, std::uint32_t seven, int before_point) {
  for (int index = shown_digits - 1; index >= 0; --index) {
    out[index + (index >= before_point ? 1 : 0)] = static_cast<char>('0' + seven % 10);
    seven /= 10;
  }
  out[before_point] = '.';
  return out + shown_digits + 1;
}
// "E", the exponent's sign and its two digits.
char* put_exponent(char* out, int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out[0] = 'E';
  out[1] = exponent < 0 ? '-' : '+';
  out[2] = static_cast<char>('0' + magnitude / 10);
  out[3] = static_cast<char>('0' + magnitude % 10);
  return out + 4;
}

detail::DecimalDigits digits_of(std::uint32_t biased_exponent, std::uint32_t fraction) {
  if (biased_exponent == 0) return detail::seventeen_digits(fraction, subnormal_exponent);
  return detail::seventeen_digits(fraction | hidden_bit,
                                  static_cast<int>(biased_exponent) - exponent_offset);
}

}  // namespace

RealText RealFormatter::format_real(float value) {
  const auto bits = kokbul::bit_cast<std::uint32_t>(value);
  const std::uint32_t magnitude_bits = bits & ~sign_bit;
  const std::uint32_t biased_exponent = magnitude_bits >> fraction_width;
  if (biased_exponent == biased_exponent_all_ones) return not_finite_text(bits);

  RealText text;
  char* const begin = text.chars.data();
  char* out = begin;
  if (magnitude_bits == 0) {
    // Either zero: digit string "0", no sign, exponent 0.
    out = put_exponent(put_digits_with_point(out, 0, 1), 0);
    text.length = static_cast<int>(out - begin);
    return text;
  }

  const detail::DecimalDigits digits = digits_of(biased_exponent, bits & fraction_mask);
  const bool fixed_form = digits.exponent >= 1 && digits.exponent <= largest_fixed_exponent;

  // The second rounding, on the 17 digits rather than the exact value.
  const auto eight = static_cast<std::uint32_t>(digits.significand / ten_to_digits_after_eighth);
  std::uint32_t seven = eight / 10;
  if (eight % 10 >= 5) ++seven;
  int exponent = digits.exponent;
  if (seven == ten_to_shown_digits) {
    // Seven nines carried into a new leading digit. The fixed form never
    // gets an eighth digit before the point this way: that would take a value
    // from 9 999 999.5 to below 10 000 000, and from 2^23 up every
    // single-precision value is a whole number.
    seven = ten_to_decimals;
    ++exponent;
  }

  if ((bits & sign_bit) != 0) *out++ = '-';
  if (fixed_form) {
    out = put_digits_with_point(out, seven, exponent);
    for (int zeros = decimals - (shown_digits - exponent); zeros > 0; --zeros) *out++ = '0';
  } else {
    out = put_exponent(put_digits_with_point(out, seven, 1), exponent - 1);
  }
  text.length = static_cast<int>(out - begin);
  return text;
}

}  // namespace kokbul
