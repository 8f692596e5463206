#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "base/compiler_switches.h"
#include "conversions/detail/extended_scaling.h"
#include "conversions/detail/extended_to_double.h"
#include "conversions/number_conversions.h"

namespace kokbul {
namespace {

std::uint64_t bits(double value) { return kokbul::bit_cast<std::uint64_t>(value); }

// Mantissas around the limits of the shortcut for values that are doubles
// exactly: powers of five up to and beyond the largest below 2^64 (and what
// is left of them modulo 2^64), their multiples, and integers around 2^53.
std::vector<std::uint64_t> shortcut_mantissas() {
  std::vector<std::uint64_t> mantissas = {1,
                                          3,
                                          7,
                                          (std::uint64_t{1} << 53) - 1,
                                          std::uint64_t{1} << 53,
                                          (std::uint64_t{1} << 53) + 1,
                                          9'999'999'999'999'999'999U};
  std::uint64_t power = 1;
  for (int n = 0; n <= 32; ++n) {
    for (const std::uint64_t factor : {1U, 2U, 3U, 7U}) mantissas.push_back(power * factor);
    power *= 5;  // modulo 2^64 beyond 5^27
  }
  return mantissas;
}

TEST(ExactDoubleShortcut, GivesWhatTheExtendedScalingGives) {
  for (const std::uint64_t written : shortcut_mantissas()) {
    for (int q = -40; q <= 40; ++q) {
      const std::string text = std::to_string(written) + "E" + std::to_string(q);
      // The scaling takes the digits without their trailing zeros.
      std::uint64_t mantissa = written;
      int exponent = q;
      while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
      }
      const detail::RoundedDouble expected =
          detail::round_to_double(detail::scale_by_power_of_ten(mantissa, exponent));
      EXPECT_EQ(bits(NumberScanner::scan_real(text).value), bits(expected.value)) << text;
    }
  }
}

}  // namespace
}  // namespace kokbul
