#include "tests/exhaustive/reference_conversion.h"

namespace kokbul::testing {
namespace {

// A natural number in base 10^9, least significant limb first. The largest
// one needed is 2^24 × 5^149 for the subnormals, about 10^112: 13 limbs.
struct Decimal {
  static constexpr std::uint64_t base = 1'000'000'000;
  static constexpr int capacity = 16;
  std::uint32_t limbs[capacity] = {};
  int used = 0;

  explicit Decimal(std::uint32_t value) {
    while (value != 0) {
      limbs[used++] = static_cast<std::uint32_t>(value % base);
      value = static_cast<std::uint32_t>(value / base);
    }
  }

  // factor < 2^32, so a limb times it plus the carry stays below 2^64.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int index = 0; index < used; ++index) {
      const std::uint64_t product = std::uint64_t{limbs[index]} * factor + carry;
      limbs[index] = static_cast<std::uint32_t>(product % base);
      carry = product / base;
    }
    while (carry != 0) {
      limbs[used++] = static_cast<std::uint32_t>(carry % base);
      carry /= base;
    }
  }

  // All decimal digits, most significant first, no leading zero.
  int digits(char* out) const {
    int count = 0;
    for (int index = used - 1; index >= 0; --index) {
      char group[9];
      std::uint32_t limb = limbs[index];
      for (int place = 8; place >= 0; --place) {
        group[place] = static_cast<char>('0' + limb % 10);
        limb /= 10;
      }
      int first = 0;
      if (index == used - 1) {
        while (group[first] == '0') ++first;
      }
      for (int place = first; place < 9; ++place) out[count++] = group[place];
    }
    return count;
  }
};

// The exact magnitude m × 2^e as a digit string and E, the number of digits
// before the decimal point. For e < 0 it is m × 5^−e / 10^−e.
struct Expansion {
  char digits[Decimal::capacity * 9];
  int length = 0;
  int exponent = 0;
};

// number × prime^count, a few factors at a time: prime^per_step < 2^32.
void multiply_by_power(Decimal& number, std::uint32_t prime, int count, int per_step) {
  for (int left = count; left > 0; left -= per_step) {
    std::uint32_t factor = 1;
    for (int step = 0; step < per_step && step < left; ++step) factor *= prime;
    number.multiply(factor);
  }
}

Expansion exact_expansion(std::uint32_t m, int e) {
  Decimal number(m);
  if (e > 0) multiply_by_power(number, 2, e, 31);
  if (e < 0) multiply_by_power(number, 5, -e, 13);
  Expansion expansion;
  expansion.length = number.digits(expansion.digits);
  expansion.exponent = expansion.length + (e < 0 ? e : 0);
  return expansion;
}

// Adds one to the last of `count` digits, carrying through nines; returns
// true when every digit was a nine, the digits now reading 1 and zeros.
bool add_one_at_end(char* digits, int count) {
  for (int index = count - 1; index >= 0; --index) {
    if (digits[index] != '9') {
      ++digits[index];
      return false;
    }
    digits[index] = '0';
  }
  digits[0] = '1';
  return true;
}

struct Builder {
  ReferenceText& text;
  void put(char character) { text.chars[text.length++] = character; }
  void put(const char* characters) {
    for (; *characters != '\0'; ++characters) put(*characters);
  }
};

ReferenceDigits seventeen_digits_of(std::uint32_t biased, std::uint32_t fraction) {
  const Expansion exact =
      biased == 0 ? exact_expansion(fraction, -149)
                  : exact_expansion(fraction + (1U << 23), static_cast<int>(biased) - 150);
  char digits[18];
  for (int index = 0; index < 18; ++index) {
    digits[index] = index < exact.length ? exact.digits[index] : '0';
  }
  ReferenceDigits rounded;
  rounded.exponent = exact.exponent;
  if (digits[17] >= '5' && add_one_at_end(digits, 17)) ++rounded.exponent;
  for (int index = 0; index < 17; ++index) rounded.digits[index] = digits[index];
  return rounded;
}

}  // namespace

ReferenceConversion reference_conversion(std::uint32_t bits) {
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7F'FFFF;
  ReferenceConversion conversion;
  Builder out{conversion.text};

  if (biased == 0xFF) {
    if (fraction == 0) {
      out.put("1#INF");
    } else if (negative && fraction == 0x40'0000) {
      out.put("1#IND");
    } else if ((fraction >> 22) == 1) {
      out.put("1#QNAN");
    } else {
      out.put("1#SNAN");
    }
    while (out.text.length < 13) out.put('.');
    return conversion;
  }
  if (biased == 0 && fraction == 0) {
    out.put("0.000000E+00");
    return conversion;
  }

  conversion.digits = seventeen_digits_of(biased, fraction);
  char digits[17];
  for (int index = 0; index < 17; ++index) digits[index] = conversion.digits.digits[index];
  int exponent = conversion.digits.exponent;
  int length = 17;
  while (digits[length - 1] == '0') --length;

  const bool fixed_form = exponent >= 1 && exponent <= 7;

  // Seven digits, rounded by the 8th of the seventeen.
  if (length > 7) {
    const bool up = digits[7] >= '5';
    length = 7;
    if (up && add_one_at_end(digits, 7)) ++exponent;
  }
  const auto digit = [&](int index) { return index < length ? digits[index] : '0'; };

  if (negative) out.put('-');
  if (fixed_form) {
    for (int index = 0; index < exponent; ++index) out.put(digit(index));
    out.put('.');
    for (int index = exponent; index < exponent + 6; ++index) out.put(digit(index));
  } else {
    out.put(digit(0));
    out.put('.');
    for (int index = 1; index <= 6; ++index) out.put(digit(index));
    out.put('E');
    const int shown = exponent - 1;
    out.put(shown < 0 ? '-' : '+');
    const int magnitude = shown < 0 ? -shown : shown;
    out.put(static_cast<char>('0' + magnitude / 10));
    out.put(static_cast<char>('0' + magnitude % 10));
  }
  return conversion;
}

}  // namespace kokbul::testing
