/*
 * Stores a number as 32-bit limbs and works on them through 64-bit intermediates, so that what
 * overflows a limb is picked up as the carry for the next. Operations that can leave zero limbs on
 * top finish with trim(), because the zero test, bit_length and both comparisons read magnitude
 * from the limb count. The larger operations rest on the smaller ones: power and from_decimal on
 * multiplication, divide on shifting, comparing and subtracting.
 */
#include "tests/support/big_integer.h"

#include <algorithm>
#include <bit>

namespace kokbul::testing {
namespace {

constexpr unsigned limb_bits = 32;

}  // namespace

// Zero pushes no limb, which is the form is_zero expects; 2^32 gives the limbs 0, 1.
BigInteger::BigInteger(std::uint64_t value) {
  for (; value != 0; value >>= limb_bits) limbs_.push_back(static_cast<std::uint32_t>(value));
}

BigInteger BigInteger::power(std::uint32_t base, unsigned exponent) {
  BigInteger result(1);
  BigInteger square(base);
  // Square and multiply over the exponent's bits: for 5, binary 101, the result takes in base^1
  // and base^4. Exponent 0 leaves 1, even for base 0.
  for (; exponent != 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result = result * square;
    // The squaring after the last bit would go unused and be the largest of all, so it is left
    // out.
    if (exponent > 1) square = square * square;
  }
  return result;
}

// The characters are not checked, so they must all be '0' to '9'. Leading zeros do no harm, and an
// empty string gives zero.
BigInteger BigInteger::from_decimal(std::string_view digits) {
  BigInteger result;
  const BigInteger ten(10);
  for (const char digit : digits) {
    result = result * ten;
    result += BigInteger(static_cast<std::uint64_t>(digit - '0'));
  }
  return result;
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
  // The extra limb takes the last carry; trim drops it again when there was none.
  limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    carry += limbs_[i];
    if (i < other.limbs_.size()) carry += other.limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(carry);
    carry >>= limb_bits;
  }
  trim();
  return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
    if (i < other.limbs_.size()) difference -= other.limbs_[i];
    // A negative difference borrows 2^32 from the next limb: 0 - 1 stores 0xFFFFFFFF and carries a
    // borrow of 1. A borrow left after the top limb is lost, hence the precondition that *this is
    // not the smaller.
    borrow = difference < 0 ? 1 : 0;
    limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << limb_bits));
  }
  trim();
  return *this;
}

BigInteger& BigInteger::operator<<=(unsigned bits) {
  if (is_zero()) return *this;
  const unsigned whole = bits / limb_bits;
  const unsigned part = bits % limb_bits;
  std::vector<std::uint32_t> shifted(limbs_.size() + whole + 1, 0);
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    // The low half stays in the limb's new place and the high half spills into the next. Shifting
    // 1 by 33 has whole = 1 and part = 1 and gives the limbs 0, 2.
    const std::uint64_t moved = std::uint64_t{limbs_[i]} << part;
    shifted[i + whole] |= static_cast<std::uint32_t>(moved);
    shifted[i + whole + 1] |= static_cast<std::uint32_t>(moved >> limb_bits);
  }
  limbs_ = std::move(shifted);
  trim();
  return *this;
}

BigInteger& BigInteger::operator>>=(unsigned bits) {
  const std::size_t whole = bits / limb_bits;
  const unsigned part = bits % limb_bits;
  // Every bit is shifted out. Going on would make the size below wrap around, since it is
  // unsigned.
  if (whole >= limbs_.size()) {
    limbs_.clear();
    return *this;
  }
  std::vector<std::uint32_t> shifted(limbs_.size() - whole, 0);
  for (std::size_t i = 0; i < shifted.size(); ++i) {
    // The limb above is joined on so that its low bits move down into this one; the top limb has
    // none above it.
    std::uint64_t pair = limbs_[i + whole];
    if (i + whole + 1 < limbs_.size()) pair |= std::uint64_t{limbs_[i + whole + 1]} << limb_bits;
    shifted[i] = static_cast<std::uint32_t>(pair >> part);
  }
  limbs_ = std::move(shifted);
  trim();
  return *this;
}

BigInteger operator*(const BigInteger& left, const BigInteger& right) {
  BigInteger product;
  if (left.is_zero() || right.is_zero()) return product;
  product.limbs_.assign(left.limbs_.size() + right.limbs_.size(), 0);
  for (std::size_t i = 0; i < left.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < right.limbs_.size(); ++j) {
      // The sum cannot overflow: at most (2^32 - 1)^2 + 2 * (2^32 - 1) = 2^64 - 1.
      carry += std::uint64_t{left.limbs_[i]} * right.limbs_[j] + product.limbs_[i + j];
      product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= limb_bits;
    }
    // Earlier rows end one limb short of this place, so it is still 0 and can be assigned rather
    // than added to.
    product.limbs_[i + right.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  product.trim();
  return product;
}

std::strong_ordering operator<=>(const BigInteger& left, const BigInteger& right) {
  // With no zero limbs on top, the number with more limbs is the larger.
  if (left.limbs_.size() != right.limbs_.size()) return left.limbs_.size() <=> right.limbs_.size();
  for (std::size_t i = left.limbs_.size(); i-- > 0;) {
    if (left.limbs_[i] != right.limbs_[i]) return left.limbs_[i] <=> right.limbs_[i];
  }
  return std::strong_ordering::equal;
}

BigInteger BigInteger::distance(const BigInteger& left, const BigInteger& right) {
  return left < right ? right - left : left - right;
}

// Shift and subtract, one quotient bit at a time: as many steps as the
// quotient has bits, which is few for every use here.
BigInteger::Division BigInteger::divide(const BigInteger& dividend, const BigInteger& divisor) {
  // Quotient 0 and the whole dividend as remainder is already the answer when the dividend is
  // smaller.
  Division division{BigInteger(), dividend};
  if (dividend < divisor) return division;
  // The first shift lines up the top bits. For 100 / 7 the bit lengths 7 and 3 give shifts 4 to 0:
  // 112 does not fit, 56, 28 and 14 do, 7 does not, so the quotient is binary 01110 = 14 and the
  // remainder 2.
  for (unsigned shift = dividend.bit_length() - divisor.bit_length() + 1; shift-- > 0;) {
    const BigInteger part = divisor << shift;
    division.quotient <<= 1;
    if (division.remainder >= part) {
      division.remainder -= part;
      division.quotient += BigInteger(1);
    }
  }
  return division;
}

unsigned BigInteger::bit_length() const {
  if (is_zero()) return 0;
  return static_cast<unsigned>(limbs_.size() - 1) * limb_bits +
         static_cast<unsigned>(std::bit_width(limbs_.back()));
}

std::uint64_t BigInteger::low_bits(unsigned bits) const {
  std::uint64_t value = 0;
  // Limbs above the second cannot affect the low 64 bits.
  for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;)
    value = (value << limb_bits) | limbs_[i];
  // Shifting a 64-bit value by 64 is undefined, so the full width needs its own case.
  return bits >= 64 ? value : value & ((std::uint64_t{1} << bits) - 1);
}

void BigInteger::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

}  // namespace kokbul::testing
