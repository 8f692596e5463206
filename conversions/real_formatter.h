#pragma once

#include <array>
#include <string_view>

namespace kokbul {

// The display text of one real: 8 to 15 characters, no blank around it.
struct RealText {
  static constexpr int capacity = 15;
  std::array<char, capacity> chars{};
  int length = 0;

  std::string_view view() const { return {chars.data(), static_cast<std::size_t>(length)}; }
};

// The seven-digit display form of single-precision values in output records:
// 2.000000, -1234567.000000, 3.333333E-01, 0.000000E+00, 1#INF.........
class RealFormatter {
 public:
  static RealText format_real(float value);
};

}  // namespace kokbul
