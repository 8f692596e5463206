#pragma once

// Plain C++ for what the number conversions need beyond the C++20 standard
// library: an unsigned 128-bit integer, for compilers without one of their
// own (conversions/detail/uint128.h picks it or the built-in type), and a
// 64-bit byte swap.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace kokbul::detail {

// An unsigned 128-bit integer from two 64-bit halves, with the operations
// the conversions use. Arithmetic wraps modulo 2^128 as the built-in type's
// does; shift counts are from 0 to 127.
class PortableUint128 {
 public:
  constexpr PortableUint128() = default;
  // From any integer, as the built-in type converts: a negative value wraps
  // modulo 2^128, its sign filling the high half.
  template <std::integral T>
  constexpr PortableUint128(T value)  // NOLINT(google-explicit-constructor)
      : low_(static_cast<std::uint64_t>(value)) {
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) high_ = ~std::uint64_t{0};
    }
  }

  template <std::integral T>
  explicit constexpr operator T() const {
    return static_cast<T>(low_);
  }

  friend constexpr PortableUint128 operator+(PortableUint128 left, PortableUint128 right) {
    const std::uint64_t low = left.low_ + right.low_;
    return from_halves(left.high_ + right.high_ + (low < left.low_ ? 1 : 0), low);
  }
  friend constexpr PortableUint128 operator-(PortableUint128 left, PortableUint128 right) {
    const std::uint64_t low = left.low_ - right.low_;
    return from_halves(left.high_ - right.high_ - (left.low_ < right.low_ ? 1 : 0), low);
  }
  friend constexpr PortableUint128 operator*(PortableUint128 left, PortableUint128 right) {
    PortableUint128 product = full_product(left.low_, right.low_);
    product.high_ += left.high_ * right.low_ + left.low_ * right.high_;
    return product;
  }
  // Long division, one bit at a time: slow, and used only where the
  // built-in type is missing.
  friend constexpr PortableUint128 operator/(PortableUint128 dividend, PortableUint128 divisor) {
    PortableUint128 remainder;
    return divide(dividend, divisor, remainder);
  }
  friend constexpr PortableUint128 operator%(PortableUint128 dividend, PortableUint128 divisor) {
    PortableUint128 remainder;
    divide(dividend, divisor, remainder);
    return remainder;
  }
  friend constexpr PortableUint128 operator&(PortableUint128 left, PortableUint128 right) {
    return from_halves(left.high_ & right.high_, left.low_ & right.low_);
  }
  friend constexpr PortableUint128 operator|(PortableUint128 left, PortableUint128 right) {
    return from_halves(left.high_ | right.high_, left.low_ | right.low_);
  }
  friend constexpr PortableUint128 operator<<(PortableUint128 value, int count) {
    if (count == 0) return value;
    if (count >= 64) return from_halves(value.low_ << (count - 64), 0);
    return from_halves((value.high_ << count) | (value.low_ >> (64 - count)), value.low_ << count);
  }
  friend constexpr PortableUint128 operator>>(PortableUint128 value, int count) {
    if (count == 0) return value;
    if (count >= 64) return from_halves(0, value.high_ >> (count - 64));
    return from_halves(value.high_ >> count, (value.low_ >> count) | (value.high_ << (64 - count)));
  }
  friend constexpr bool operator==(PortableUint128 left, PortableUint128 right) = default;
  friend constexpr std::strong_ordering operator<=>(PortableUint128 left, PortableUint128 right) {
    if (left.high_ != right.high_) return left.high_ <=> right.high_;
    return left.low_ <=> right.low_;
  }

  constexpr PortableUint128& operator+=(PortableUint128 other) { return *this = *this + other; }
  constexpr PortableUint128& operator++() { return *this += 1; }
  constexpr PortableUint128& operator<<=(int count) { return *this = *this << count; }
  constexpr PortableUint128& operator>>=(int count) { return *this = *this >> count; }

 private:
  static constexpr PortableUint128 from_halves(std::uint64_t high, std::uint64_t low) {
    PortableUint128 value(low);
    value.high_ = high;
    return value;
  }

  // left × right in full, from the four products of their 32-bit halves.
  static constexpr PortableUint128 full_product(std::uint64_t left, std::uint64_t right) {
    constexpr std::uint64_t half_mask = 0xFFFFFFFF;
    const std::uint64_t low_low = (left & half_mask) * (right & half_mask);
    const std::uint64_t high_low = (left >> 32) * (right & half_mask);
    const std::uint64_t low_high = (left & half_mask) * (right >> 32);
    const std::uint64_t high_high = (left >> 32) * (right >> 32);
    // Each sum stays below 2^64: three numbers below 2^32 and one below 2^64 - 2^33 + 1.
    const std::uint64_t middle = (low_low >> 32) + (high_low & half_mask) + low_high;
    return from_halves(high_high + (high_low >> 32) + (middle >> 32),
                       (middle << 32) | (low_low & half_mask));
  }

  // The quotient; the remainder goes to `remainder`.
  static constexpr PortableUint128 divide(PortableUint128 dividend, PortableUint128 divisor,
                                          PortableUint128& remainder) {
    PortableUint128 quotient;
    remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
      remainder = (remainder << 1) | ((dividend >> bit) & 1);
      if (remainder >= divisor) {
        remainder = remainder - divisor;
        quotient = quotient | (PortableUint128(1) << bit);
      }
    }
    return quotient;
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

// The bytes of `value` in the opposite order (std::byteswap from C++23 on).
constexpr std::uint64_t byte_swap(std::uint64_t value) {
  std::uint64_t swapped = 0;
  for (int byte = 0; byte < 8; ++byte) {
    swapped = (swapped << 8) | (value & 0xFF);
    value >>= 8;
  }
  return swapped;
}

}  // namespace kokbul::detail
