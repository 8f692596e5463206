#include "conversions/detail/decimal_digits.h"

#include <array>
#include <bit>

#include "conversions/detail/uint128.h"

namespace kokbul::detail {
namespace {

constexpr std::uint64_t ten_to_16 = 10'000'000'000'000'000;
constexpr std::uint64_t ten_to_17 = 100'000'000'000'000'000;

// The decimal scale k brings a magnitude to 17 digits before the point:
// k = 17 − E. The smallest subnormal, 1.4E-45 (E = −44), needs the largest,
// k = 61; the largest finite value, 3.4E+38 (E = 39), the smallest, k = −22.
constexpr int largest_scale = 61;

// 5^61 < 2^142 and 2^24 × 5^61 < 2^166, so three 64-bit limbs hold every
// power of five and every product with a significand, exactly.
using Limbs = std::array<std::uint64_t, 3>;

constexpr std::array<Limbs, largest_scale + 1> make_powers_of_five() {
  std::array<Limbs, largest_scale + 1> powers{};
  Limbs power{1, 0, 0};
  for (Limbs& entry : powers) {
    entry = power;
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : power) {
      const uint128 product = uint128{limb} * 5 + carry;
      limb = static_cast<std::uint64_t>(product);
      carry = static_cast<std::uint64_t>(product >> 64);
    }
  }
  return powers;
}

constexpr std::array<Limbs, largest_scale + 1> powers_of_five = make_powers_of_five();

// floor(p × log10 2): 78913 / 2^18 is close enough to log10 2 that the floor
// is right for every p from −149 to 127, the binary exponents of the top bit
// of a single-precision value.
constexpr int floor_log10_of_power_of_two(int p) { return (p * 78913) >> 18; }

// floor(magnitude × 10^k), and whether the part cut off is one half or more,
// that is whether the next decimal digit is 5 to 9.
struct ScaledMagnitude {
  std::uint64_t whole;
  bool half_or_more;
};

// The 64 bits of `value` from bit `first` up (first < 128).
std::uint64_t bits_from(const Limbs& value, int first) {
  const auto limb = static_cast<std::size_t>(first / 64);
  const uint128 pair = uint128{value[limb + 1]} << 64 | value[limb];
  return static_cast<std::uint64_t>(pair >> (first % 64));
}

// k >= 0: m × 2^e × 10^k = (m × 5^k) × 2^(e + k), the product exact in three
// limbs. Below the binary point only the first bit matters: it alone tells
// whether the cut-off part reaches one half.
ScaledMagnitude scale_up(std::uint32_t m, int e, int k) {
  const Limbs& power = powers_of_five[static_cast<std::size_t>(k)];
  const uint128 low = uint128{m} * power[0];
  const uint128 middle = uint128{m} * power[1] + static_cast<std::uint64_t>(low >> 64);
  const Limbs product{static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(middle),
                      m * power[2] + static_cast<std::uint64_t>(middle >> 64)};
  const int fraction_bits = -(e + k);
  if (fraction_bits <= 0) {
    // An integer already: the product is below 10^18 and fits its first limb.
    return {product[0] << -fraction_bits, false};
  }
  return {bits_from(product, fraction_bits), (bits_from(product, fraction_bits - 1) & 1) != 0};
}

// k < 0, magnitudes of 10^17 and more: m × 2^e / 10^j = m × 2^(e − j) / 5^j
// with j = −k <= 22. Such a magnitude has e >= 34 and j grows slower than e,
// so m × 2^(e − j) is an integer, below 2^128; 5^22 < 2^52 fits one limb.
ScaledMagnitude scale_down(std::uint32_t m, int e, int j) {
  const std::uint64_t divisor = powers_of_five[static_cast<std::size_t>(j)][0];
  const uint128 dividend = uint128{m} << (e - j);
  const auto remainder = static_cast<std::uint64_t>(dividend % divisor);
  return {static_cast<std::uint64_t>(dividend / divisor), 2 * remainder >= divisor};
}

}  // namespace

DecimalDigits seventeen_digits(std::uint32_t binary_significand, int binary_exponent) {
  // 2^top <= magnitude < 2^(top + 1), so E is this estimate or one more.
  const int top = binary_exponent + static_cast<int>(std::bit_width(binary_significand)) - 1;
  const int estimate = floor_log10_of_power_of_two(top) + 1;
  const int k = DecimalDigits::digit_count - estimate;
  const ScaledMagnitude scaled = k >= 0 ? scale_up(binary_significand, binary_exponent, k)
                                        : scale_down(binary_significand, binary_exponent, -k);

  DecimalDigits digits;
  if (scaled.whole >= ten_to_17) {
    // 18 digits: E is one more than the estimate, and the last digit is the
    // 18th, the one that decides.
    digits.significand = scaled.whole / 10 + (scaled.whole % 10 >= 5 ? 1 : 0);
    digits.exponent = estimate + 1;
  } else {
    digits.significand = scaled.whole + (scaled.half_or_more ? 1 : 0);
    digits.exponent = estimate;
  }
  if (digits.significand == ten_to_17) {
    // Seventeen nines rounded up: one new leading digit.
    digits.significand = ten_to_16;
    ++digits.exponent;
  }
  return digits;
}

}  // namespace kokbul::detail
