#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/compiler_switches.h"
#include "conversions/detail/extended_float.h"
#include "conversions/detail/uint128.h"
#include "conversions/detail/wide_arithmetic.h"

namespace kokbul::detail {

// At most this many significant digits are stored; the last of them only
// rounds the others.
inline constexpr int stored_digit_limit = 25;
// A written exponent above this is taken as one more, whatever its digits.
inline constexpr int exponent_limit = 5200;

// The leading real number of a text: ± mantissa × 10^exponent.
struct DecimalNumber {
  bool negative = false;
  bool has_digits = false;   // the mantissa had a digit, so a number was found
  bool reaches_end = false;  // the number is the whole text
  // At most 24 significant digits without trailing zeros (below 10^24 and
  // so below 2^80); 0 when every mantissa digit was a zero.
  uint128 mantissa = 0;
  // The written exponent plus the adjustments for leading zeros, dropped
  // digits and trailing zeros. 64 bits: a text of any length fits.
  std::int64_t exponent = 0;
};

namespace decimal_scanning {

// 10^19 − 1 < 2^64: the first 19 digits fit 64 bits, the next five (up to
// the 24 that count) are gathered apart, and the 25th only rounds.
constexpr int head_digit_limit = 19;
constexpr int counted_digit_limit = stored_digit_limit - 1;
constexpr std::array<std::uint64_t, 6> small_powers_of_ten = {1, 10, 100, 1000, 10000, 100000};
constexpr int chunk_digits = 8;
constexpr std::uint64_t chunk_scale = 100000000;

constexpr bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
constexpr unsigned digit_value(char c) { return static_cast<unsigned char>(c - '0'); }

// Setting bit 5 turns E and D into e and d.
constexpr bool is_exponent_letter(char c) { return (c | 0x20) == 'e' || (c | 0x20) == 'd'; }
constexpr bool is_sign(char c) { return c == '+' || c == '-'; }
constexpr bool is_leading_space(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

// The eight characters at `text` as one number, when all are digits: the
// bytes are read as one little-endian word and combined in pairs, fours
// and eights.
inline bool eight_digits(const char* text, std::uint64_t& value) {
  std::uint64_t chunk = 0;
  std::memcpy(&chunk, text, sizeof chunk);
  if constexpr (std::endian::native == std::endian::big) chunk = byte_swap(chunk);
  // A byte is a digit when its high nibble is 3 and stays 3 after adding 6.
  constexpr std::uint64_t high_nibbles = 0xF0F0F0F0F0F0F0F0;
  const std::uint64_t after_six = (chunk + 0x0606060606060606) & high_nibbles;
  if (((chunk & high_nibbles) | (after_six >> 4)) != 0x3333333333333333) return false;
  chunk -= 0x3030303030303030;
  chunk = chunk * 10 + (chunk >> 8);
  chunk = (((chunk & 0x000000FF000000FF) * 0x000F424000000064) +
           (((chunk >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >>
          32;
  value = chunk;
  return true;
}

// Gathers the digits from `next` on into `digits`, eight at a time while
// they last. Only the count matters when there are more than 19.
inline const char* gather_digits(const char* next, const char* end, std::uint64_t& digits) {
  std::uint64_t chunk = 0;
  while (end - next >= chunk_digits && eight_digits(next, chunk)) {
    digits = digits * chunk_scale + chunk;
    next += chunk_digits;
  }
  for (; next != end && is_digit(*next); ++next) digits = digits * 10 + digit_value(*next);
  return next;
}

// A nonzero mantissa without its trailing zeros, each raising `exponent`.
inline std::uint64_t without_trailing_zeros(std::uint64_t value, std::int64_t& exponent) {
  while (value % 10 == 0) {
    value /= 10;
    ++exponent;
  }
  return value;
}

// The significant digits of a long mantissa, from its first nonzero digit on.
class DigitStore {
 public:
  bool empty() const { return count_ == 0; }

  // Stores the digits from `next` on while there is room, and counts the
  // digits stored and those passed over beyond the store. Returns the end
  // of the digits.
  const char* take(const char* next, const char* end, std::int64_t& stored, std::int64_t& passed) {
    const char* const first = next;
    // Up to 19 digits in 64 bits.
    const std::ptrdiff_t room = std::max(head_digit_limit - count_, 0);
    const char* const head_end = end - next > room ? next + room : end;
    next = gather_digits(next, head_end, head_);
    count_ += static_cast<int>(next - first);
    stored = next - first;
    passed = 0;
    for (; next != end && is_digit(*next); ++next) {
      if (count_ == stored_digit_limit) {
        ++passed;
        continue;
      }
      if (count_ < counted_digit_limit) {
        tail_ = tail_ * 10 + digit_value(*next);
      } else {
        rounding_digit_ = digit_value(*next);
      }
      ++count_;
      ++stored;
    }
    return next;
  }

  // The counted digits as an integer: the 25th digit, when there is one, is
  // dropped and rounds the 24 before it, and trailing zeros (also those a
  // carry leaves, as 24 nines becoming 1 and 24 zeros) are dropped as well;
  // each dropped digit raises `exponent` by one.
  uint128 mantissa(std::int64_t& exponent) const {
    if (count_ <= head_digit_limit) return without_trailing_zeros(head_, exponent);
    const int tail_digits = std::min(count_, counted_digit_limit) - head_digit_limit;
    uint128 value =
        static_cast<uint128>(head_) * small_powers_of_ten[static_cast<std::size_t>(tail_digits)] +
        tail_;
    if (count_ == stored_digit_limit) {
      ++exponent;
      constexpr unsigned half = 5;
      if (rounding_digit_ >= half) ++value;
    }
    while (value >> 64 != 0 && last_digit(value) == 0) {
      value = tenth(value);
      ++exponent;
    }
    if (value >> 64 != 0) return value;
    // A long mantissa may end in many zeros (0.1 written with 24 digits):
    // eight at a time first.
    auto low = static_cast<std::uint64_t>(value);
    while (low % chunk_scale == 0) {
      low /= chunk_scale;
      exponent += chunk_digits;
    }
    return without_trailing_zeros(low, exponent);
  }

 private:
  // value / 10 for a value below 2^80, in 64-bit divisions by the constant
  // 10 (which compile to multiplications) rather than a 128-bit division:
  // the high half and then two 32-bit halves of the rest, each remainder
  // carried into the next part.
  static uint128 tenth(uint128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const auto low = static_cast<std::uint64_t>(value);
    const std::uint64_t upper = ((high % 10) << 32) | (low >> 32);
    const std::uint64_t lower = ((upper % 10) << 32) | (low & 0xFFFFFFFF);
    return (static_cast<uint128>(high / 10) << 64) | ((upper / 10) << 32) | (lower / 10);
  }

  // Below 2^80 the high half is small, and 2^64 ≡ 6 (mod 10).
  static unsigned last_digit(uint128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const auto low = static_cast<std::uint64_t>(value);
    return static_cast<unsigned>((high % 10 * 6 + low % 10) % 10);
  }

  std::uint64_t head_ = 0;
  std::uint32_t tail_ = 0;
  unsigned rounding_digit_ = 0;
  int count_ = 0;
};

// A mantissa's stored digits as an integer, and the exponent that goes
// with them.
struct ScaledMantissa {
  uint128 mantissa;
  std::int64_t exponent;
};

// The stored digits of a mantissa of more than 19 digits, from `next` to
// `last` (its point included), with `exponent` adjusted for them. Kept out
// of line, so that the common short mantissa stays lean; the exponent comes
// back with the result rather than through a reference, which would keep
// it in memory on the short path too.
KOKBUL_NOINLINE inline ScaledMantissa long_mantissa(const char* next, const char* const last,
                                                    std::int64_t exponent) {
  // Leading zeros are not significant; after the point each lowers the
  // exponent. A digit beyond the store still counts a place in the integer
  // part and is ignored in the fraction.
  DigitStore digits;
  std::int64_t stored = 0;
  std::int64_t passed = 0;
  while (next != last && *next == '0') ++next;
  next = digits.take(next, last, stored, passed);
  exponent += passed;
  if (next != last) {
    ++next;  // the point
    if (digits.empty()) {
      const char* const zeros = next;
      while (next != last && *next == '0') ++next;
      exponent -= next - zeros;
    }
    digits.take(next, last, stored, passed);
    exponent -= stored;
  }
  if (digits.empty()) return {0, exponent};
  const uint128 mantissa = digits.mantissa(exponent);
  return {mantissa, exponent};
}

}  // namespace decimal_scanning

// Reads blanks, tabs, carriage returns and line feeds, an optional sign, a
// mantissa (digits with an optional point, or a point and digits) and an
// optional exponent: a letter E, e, D or d with an optional sign and digits,
// or a sign and digits straight after the mantissa (1.5+3 is 1.5E3). An
// exponent without a digit is not part of the number.
KOKBUL_ALWAYS_INLINE DecimalNumber scan_decimal_number(std::string_view text) {
  using namespace decimal_scanning;
  DecimalNumber number;
  const char* next = text.data();
  const char* const end = next + text.size();

  while (next != end && is_leading_space(*next)) ++next;
  if (next != end && is_sign(*next)) {
    number.negative = *next == '-';
    ++next;
  }

  // Most mantissas have at most 19 digits, which fit 64 bits together with
  // their leading zeros; they are gathered in one pass and counted.
  const char* const mantissa_start = next;
  std::uint64_t digits = 0;
  // An integer part is mostly short: only the fraction tries eight at a time.
  for (; next != end && is_digit(*next); ++next) digits = digits * 10 + digit_value(*next);
  std::ptrdiff_t digit_count = next - mantissa_start;
  std::ptrdiff_t fraction_digits = 0;
  // A point needs a digit on one side to belong to the number.
  if (next != end && *next == '.' && (digit_count != 0 || (end - next > 1 && is_digit(next[1])))) {
    const char* const fraction_start = ++next;
    next = gather_digits(next, end, digits);
    fraction_digits = next - fraction_start;
    digit_count += fraction_digits;
  }
  number.has_digits = digit_count != 0;
  if (!number.has_digits) return number;
  const char* const mantissa_end = next;

  // An exponent: a letter and an optional sign, or a sign alone; without a
  // digit after them the number ends before the letter or sign.
  std::int64_t exponent = 0;
  const char* exponent_digits = next;
  if (exponent_digits != end && is_exponent_letter(*exponent_digits)) ++exponent_digits;
  bool exponent_negative = false;
  if (exponent_digits != end && is_sign(*exponent_digits)) {
    exponent_negative = *exponent_digits == '-';
    ++exponent_digits;
  }
  if (exponent_digits != next && exponent_digits != end && is_digit(*exponent_digits)) {
    int written = 0;
    for (next = exponent_digits; next != end && is_digit(*next); ++next) {
      written = std::min(written * 10 + static_cast<int>(digit_value(*next)), exponent_limit + 1);
    }
    exponent = exponent_negative ? -written : written;
  }
  number.reaches_end = next == end;

  if (digit_count > head_digit_limit) {
    const ScaledMantissa scaled = long_mantissa(mantissa_start, mantissa_end, exponent);
    number.mantissa = scaled.mantissa;
    exponent = scaled.exponent;
  } else if (digits != 0) {
    // Leading zeros add nothing to the integer, and every fraction digit
    // lowers the exponent by one, as a stored digit or a leading zero would.
    exponent -= fraction_digits;
    number.mantissa = without_trailing_zeros(digits, exponent);
  }
  number.exponent = exponent;
  return number;
}

}  // namespace kokbul::detail
