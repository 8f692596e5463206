#pragma once

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kokbul::testing {

// A nonnegative integer of any size, for checking the number scanner against
// exact values. Schoolbook arithmetic: simple rather than fast.
class BigInteger {
 public:
  BigInteger() = default;
  explicit BigInteger(std::uint64_t value);

  // base^exponent.
  static BigInteger power(std::uint32_t base, unsigned exponent);
  // A string of decimal digits.
  static BigInteger from_decimal(std::string_view digits);

  BigInteger& operator+=(const BigInteger& other);
  // Requires *this >= other.
  BigInteger& operator-=(const BigInteger& other);
  BigInteger& operator<<=(unsigned bits);
  BigInteger& operator>>=(unsigned bits);
  friend BigInteger operator*(const BigInteger& left, const BigInteger& right);

  friend BigInteger operator+(BigInteger left, const BigInteger& right) { return left += right; }
  friend BigInteger operator-(BigInteger left, const BigInteger& right) { return left -= right; }
  friend BigInteger operator<<(BigInteger value, unsigned bits) { return value <<= bits; }
  friend BigInteger operator>>(BigInteger value, unsigned bits) { return value >>= bits; }

  friend bool operator==(const BigInteger& left, const BigInteger& right) = default;
  friend std::strong_ordering operator<=>(const BigInteger& left, const BigInteger& right);

  // The difference of the two, whichever is larger.
  static BigInteger distance(const BigInteger& left, const BigInteger& right);

  // floor(dividend / divisor) and the remainder; divisor is not zero.
  struct Division;
  static Division divide(const BigInteger& dividend, const BigInteger& divisor);

  bool is_zero() const { return limbs_.empty(); }
  // The number of bits up to the highest set bit; 0 for zero.
  unsigned bit_length() const;
  // The value modulo 2^bits, for bits up to 64.
  std::uint64_t low_bits(unsigned bits) const;

 private:
  void trim();

  std::vector<std::uint32_t> limbs_;  // least significant first, no zero limb on top
};

struct BigInteger::Division {
  BigInteger quotient;
  BigInteger remainder;
};

}  // namespace kokbul::testing
