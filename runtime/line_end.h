#pragma once

#include <string_view>

namespace kokbul {

// Every line the program writes, a report's and the console's alike, ends
// with carriage return and line feed, on every system: the bytes go out
// raw, with no translation.
inline constexpr std::string_view line_end = "\r\n";

}  // namespace kokbul
