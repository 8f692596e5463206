#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/error_number.h"

namespace kokbul {

// A scanned integer, or the failure that ends the scan.
struct ScannedInteger {
  std::int32_t value = 0;
  // integer_too_large, invalid_integer, second_radix_mark or radix_out_of_range
  ErrorNumber failure = ErrorNumber::none;
};

// A scanned real in double precision with its flags. Scanning itself never
// fails; the input statement decides what the flags mean.
struct ScannedReal {
  double value = 0.0;
  bool overflow = false;   // beyond the extended or the double range
  bool left_over = false;  // characters after the number, or no number at all
  bool underflow = false;  // below the normal double range; informs only
};

// A real fitted to a single-precision target, or the failure that the
// input statement reports for it (narrowing alone fails only beyond the
// single-precision range).
struct NarrowedReal {
  float value = 0.0F;
  ErrorNumber failure = ErrorNumber::none;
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

  // The text of a value for a single-precision target, and how it fails: a
  // number beyond the double range first, then characters left over (or no
  // number at all), then a value outside the single-precision range.
  static NarrowedReal scan_single(std::string_view text);
};

}  // namespace kokbul
