// The number scanner on arbitrary texts: scan_integer against the integer
// notation computed in 64 bits, scan_real against the C library's correctly
// rounded conversion of the same number, narrow_to_single against rounding
// done on the bit patterns. The first eight bytes also go to
// narrow_to_single as a double of their own.

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "base/compiler_switches.h"
#include "conversions/detail/uint128.h"
#include "conversions/number_conversions.h"
#include "fuzz/fuzz_check.h"

namespace {

using kokbul::NumberScanner;

// ---- scan_integer -------------------------------------------------------

constexpr std::uint64_t signed_limit = 2147483647;
constexpr std::uint64_t unsigned_limit = 4294967295;

int radix_digit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// The integer notation, accumulated in 64 bits so that every bound is one
// comparison after the digit is taken.
kokbul::ScannedInteger expected_integer(std::string_view text) {
  if (text == "-2147483648")
    return {std::numeric_limits<std::int32_t>::min(), kokbul::ScanFailure::none};
  const bool signed_text = !text.empty() && (text[0] == '+' || text[0] == '-');
  const bool negative = signed_text && text[0] == '-';
  std::uint64_t value = 0;
  std::uint64_t radix = 10;
  std::uint64_t limit = signed_limit;
  bool radix_part = false;
  for (std::size_t i = signed_text ? 1 : 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!radix_part && (c == 0 || c == kokbul::end_of_file_character)) break;
    if (c == '#') {
      if (radix_part) return {0, kokbul::ScanFailure::second_radix_mark};
      radix = value == 0 ? 16 : value;
      if (radix < 2 || radix > 36) return {0, kokbul::ScanFailure::radix_out_of_range};
      limit = radix == 10 ? signed_limit : unsigned_limit;
      value = 0;
      radix_part = true;
      continue;
    }
    const int digit = radix_part ? radix_digit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0 || static_cast<std::uint64_t>(digit) >= radix)
      return {0, kokbul::ScanFailure::invalid_integer};
    value = value * radix + static_cast<std::uint64_t>(digit);
    if (value > limit) return {0, kokbul::ScanFailure::integer_too_large};
  }
  const auto magnitude = static_cast<std::uint32_t>(value);
  return {static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude),
          kokbul::ScanFailure::none};
}

void check_scan_integer(std::string_view text) {
  const kokbul::ScannedInteger scanned = NumberScanner::scan_integer(text);
  const kokbul::ScannedInteger expected = expected_integer(text);
  FUZZ_CHECK(scanned.failure == expected.failure);
  if (expected.failure == kokbul::ScanFailure::none) FUZZ_CHECK(scanned.value == expected.value);
}

// ---- scan_real ----------------------------------------------------------

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_leading_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The leading real number of a text, split into its written parts.
struct RealSyntax {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  bool exponent_negative = false;
  std::string_view exponent_digits;
  bool reaches_end = false;

  bool has_digits() const { return !integer_digits.empty() || !fraction_digits.empty(); }
};

RealSyntax real_syntax(std::string_view text) {
  RealSyntax syntax;
  std::size_t i = 0;
  const auto digits_from = [&](std::size_t from) {
    while (from < text.size() && is_digit(text[from])) ++from;
    return from;
  };
  while (i < text.size() && is_leading_space(text[i])) ++i;
  if (i < text.size() && is_sign(text[i])) syntax.negative = text[i++] == '-';
  std::size_t end = digits_from(i);
  syntax.integer_digits = text.substr(i, end - i);
  i = end;
  if (i < text.size() && text[i] == '.') {
    end = digits_from(i + 1);
    if (!syntax.integer_digits.empty() || end > i + 1) {
      syntax.fraction_digits = text.substr(i + 1, end - i - 1);
      i = end;
    }
  }
  if (!syntax.has_digits()) return syntax;

  std::size_t exponent = i;
  if (exponent < text.size() && is_exponent_letter(text[exponent])) ++exponent;
  bool exponent_negative = false;
  if (exponent < text.size() && is_sign(text[exponent]))
    exponent_negative = text[exponent++] == '-';
  if (exponent != i && exponent < text.size() && is_digit(text[exponent])) {
    end = digits_from(exponent);
    syntax.exponent_negative = exponent_negative;
    syntax.exponent_digits = text.substr(exponent, end - exponent);
    i = end;
  }
  syntax.reaches_end = i == text.size();
  return syntax;
}

// The written exponent, taken as 5201 once it passes 5200.
int written_exponent(const RealSyntax& syntax) {
  int value = 0;
  for (const char c : syntax.exponent_digits) value = std::min(value * 10 + (c - '0'), 5201);
  return syntax.exponent_negative ? -value : value;
}

// The magnitude in the C library's own notation, exponent limit applied.
std::string library_text(const RealSyntax& syntax) {
  std::string text = "0";
  text.append(syntax.integer_digits);
  text += '.';
  text.append(syntax.fraction_digits);
  text += 'e';
  text += std::to_string(written_exponent(syntax));
  return text;
}

std::string_view without_leading_zeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// An integer written without point digits or exponent, last digit not zero
// and at most 24 significant digits: it is held exactly and rounded to
// double once, an exact half going toward zero. 0 when the text is not one.
double exact_integer_value(const RealSyntax& syntax) {
  if (!syntax.fraction_digits.empty() || !syntax.exponent_digits.empty()) return 0.0;
  const std::string_view digits = without_leading_zeros(syntax.integer_digits);
  if (digits.empty() || digits.size() > 24 || digits.back() == '0') return 0.0;
  __extension__ using uint128 = unsigned __int128;
  uint128 value = 0;
  for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  int shift = 0;
  while ((value >> (53 + shift)) != 0) ++shift;
  if (shift == 0) return static_cast<double>(static_cast<std::uint64_t>(value));
  auto kept = static_cast<std::uint64_t>(value >> shift);
  const uint128 rest = value & ((uint128{1} << shift) - 1);
  if (rest > (uint128{1} << (shift - 1))) ++kept;
  return std::ldexp(static_cast<double>(kept), shift);
}

// Whether the exact value lies so near the middle between two doubles that
// the conversion's own small errors (a significand cut to 64 bits, products
// rounded to 80) may decide the rounding either way. `nearest` is the value
// rounded to the 64-bit significand of long double.
bool near_double_midpoint(long double nearest) {
  static_assert(std::numeric_limits<long double>::digits == 64);
  int exponent = 0;
  const long double fraction = std::frexp(nearest, &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  constexpr std::uint64_t cut_mask = (std::uint64_t{1} << 11) - 1;  // 64 - 53 bits
  constexpr std::int64_t half = std::int64_t{1} << 10;
  constexpr std::int64_t margin = 4;
  const auto cut = static_cast<std::int64_t>(significand & cut_mask);
  return cut >= half - margin && cut <= half + margin;
}

double next_up_as_bits(double magnitude) {
  return kokbul::bit_cast<double>(kokbul::bit_cast<std::uint64_t>(magnitude) + 1);
}

void check_scan_real(std::string_view text) {
  const kokbul::ScannedReal scanned = NumberScanner::scan_real(text);
  const RealSyntax syntax = real_syntax(text);

  FUZZ_CHECK(scanned.left_over == !syntax.reaches_end);
  if (!syntax.has_digits()) {
    FUZZ_CHECK(!scanned.overflow && !scanned.underflow);
    return;
  }
  if (without_leading_zeros(syntax.integer_digits).empty() &&
      without_leading_zeros(syntax.fraction_digits).empty()) {
    // A zero mantissa is zero with the text's sign, whatever its exponent.
    FUZZ_CHECK(!scanned.overflow && !scanned.underflow);
    FUZZ_CHECK(scanned.value == 0.0 && std::signbit(scanned.value) == syntax.negative);
    return;
  }

  const std::string reference_text = library_text(syntax);
  const double correct = std::strtod(reference_text.c_str(), nullptr);  // inf beyond the range
  FUZZ_CHECK(!(scanned.overflow && scanned.underflow));
  if (!scanned.overflow) {
    FUZZ_CHECK(std::signbit(scanned.value) == syntax.negative);
    FUZZ_CHECK(std::isfinite(scanned.value));
  }
  const double magnitude = scanned.overflow ? HUGE_VAL : std::fabs(scanned.value);
  // Within one unit of the last place of the correctly rounded value, an
  // overflow counting as the step beyond the largest double.
  FUZZ_CHECK(magnitude == correct || magnitude == next_up_as_bits(correct) ||
             correct == next_up_as_bits(magnitude));
  if (scanned.overflow) return;
  FUZZ_CHECK(scanned.underflow == (magnitude < DBL_MIN));

  const double exact = exact_integer_value(syntax);
  if (exact != 0.0) FUZZ_CHECK(magnitude == exact);
  if (correct >= DBL_MIN && correct <= DBL_MAX &&
      !near_double_midpoint(std::strtold(reference_text.c_str(), nullptr))) {
    FUZZ_CHECK(magnitude == correct);
  }
}

// ---- narrow_to_single ---------------------------------------------------

// The single-precision value nearest to `value`, ties to even, rounded on
// the bit pattern: the double's significand cut to the single's unit.
float expected_single(double value) {
  const auto bits = kokbul::bit_cast<std::uint64_t>(value);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  float magnitude = 0.0F;
  if (field != 0) {  // a double subnormal is far below half the smallest single
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int scale = field - 1075;  // value = significand × 2^scale
    const int top = field - 1023;    // 2^top <= value < 2^(top + 1)
    const int unit = std::max(top - 23, -149);
    const int shift = unit - scale;
    // Beyond 54 bits the value is less than a quarter of the unit.
    if (shift <= 54) {
      std::uint64_t kept = significand >> shift;
      const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
      magnitude = std::ldexp(static_cast<float>(kept), unit);
    }
  }
  return (bits >> 63) != 0 ? -magnitude : magnitude;
}

void check_narrow_to_single(double value) {
  if (std::isnan(value)) return;  // scan_real never gives one
  // The double next above the largest single still rounds to it.
  static const double bound = std::nextafter(static_cast<double>(FLT_MAX), HUGE_VAL);
  const kokbul::NarrowedReal narrowed = NumberScanner::narrow_to_single(value);
  if (std::fabs(value) > bound) {
    FUZZ_CHECK(narrowed.failure == kokbul::ScanFailure::beyond_single_range);
    return;
  }
  FUZZ_CHECK(narrowed.failure == kokbul::ScanFailure::none);
  FUZZ_CHECK(kokbul::bit_cast<std::uint32_t>(narrowed.value) ==
             kokbul::bit_cast<std::uint32_t>(expected_single(value)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_scan_integer(text);
  check_scan_real(text);
  const kokbul::ScannedReal scanned = NumberScanner::scan_real(text);
  if (!scanned.overflow) check_narrow_to_single(scanned.value);
  if (size >= sizeof(double)) {
    double raw = 0.0;
    std::memcpy(&raw, data, sizeof raw);
    check_narrow_to_single(raw);
  }
  return 0;
}
