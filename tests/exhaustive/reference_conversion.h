#pragma once

#include <cstdint>
#include <string_view>

namespace kokbul::testing {

// A finite non-zero magnitude rounded to 17 digits by its 18th:
// 0.d1d2…d17 × 10^exponent, trailing zeros kept.
struct ReferenceDigits {
  char digits[17] = {};
  int exponent = 0;
};

struct ReferenceText {
  char chars[16];
  int length = 0;

  std::string_view view() const { return {chars, static_cast<std::size_t>(length)}; }
};

// The display text of the single-precision value with these bits, and for a
// finite non-zero value its 17 digits, worked out the slow and plain way:
// the value's whole exact decimal expansion in base 10^9, then the digit
// string rounded to 17 digits by its 18th, then to 7 by its 8th, each
// rounding on the characters. Shares nothing with the program's own
// conversion, so that the two can check each other.
struct ReferenceConversion {
  ReferenceDigits digits;  // all zero for zeros, infinities and NaNs
  ReferenceText text;
};

ReferenceConversion reference_conversion(std::uint32_t bits);

}  // namespace kokbul::testing
