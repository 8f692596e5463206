#pragma once

#include <cstdint>
#include <string_view>

namespace kokbul {

// A scanned integer, or the number of the failure (0 when there is none).
struct ScannedInteger {
  std::int32_t value = 0;
  int failure = 0;  // 6100, 6101, 6302 or 6303
};

// A scanned real in double precision with its flags. Scanning itself never
// fails; the input statement decides what the flags mean.
struct ScannedReal {
  double value = 0.0;
  bool overflow = false;   // beyond the extended or the double range
  bool left_over = false;  // characters after the number, or no number at all
  bool underflow = false;  // below the normal double range; informs only
};

// A real fitted to a single-precision target, or the failure 6104.
struct NarrowedReal {
  float value = 0.0F;
  int failure = 0;
};

// Turns the text of one free-form value into a number. Holds no state.
class NumberScanner {
 public:
  // Decimal integers with an optional sign, and radix integers such as
  // 16#1F (#1F alone meaning radix 16).
  static ScannedInteger scan_integer(std::string_view text);

  // Decimal reals such as -.5E1, 1.5D-1 and 1.5+3, converted through an
  // extended format with an 80-bit significand and rounded to double.
  static ScannedReal scan_real(std::string_view text);

  // Rounds to single precision to nearest, ties to even; fails beyond the
  // single-precision range.
  static NarrowedReal narrow_to_single(double value);
};

}  // namespace kokbul
