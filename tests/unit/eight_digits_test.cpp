#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "conversions/detail/decimal_number.h"

namespace kokbul {
namespace {

using detail::decimal_scanning::eight_digits;

// Eight digits are read as one number at a look; the digit-at-a-time loop
// that takes over otherwise would hide a check that never passes.
TEST(EightDigits, EightDigitsAreOneNumber) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"00000000", 0},        {"12345678", 12345678}, {"99999999", 99999999},
      {"90000009", 90000009}, {"01020304", 1020304},
  };
  for (const auto& [text, expected] : cases) {
    std::uint64_t value = 0;
    EXPECT_TRUE(eight_digits(text, value)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(EightDigits, AnyOtherByteInAnyPlaceIsNoNumber) {
  for (std::size_t place = 0; place < 8; ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      if (byte >= '0' && byte <= '9') continue;
      std::string text = "12345678";
      text[place] = static_cast<char>(byte);
      std::uint64_t value = 0;
      EXPECT_FALSE(eight_digits(text.data(), value)) << place << ' ' << byte;
    }
  }
}

}  // namespace
}  // namespace kokbul
