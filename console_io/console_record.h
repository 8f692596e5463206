#pragma once

#include <array>
#include <cstdint>

namespace kokbul {

// A console record: one line of standard input as read, or one line of
// standard output as it is laid out.
inline constexpr std::int32_t record_bytes = 132;
using ConsoleRecord = std::array<char, record_bytes>;

inline constexpr char carriage_return = '\r';
inline constexpr char line_feed = '\n';
// Every line the console writes ends with carriage return and line feed.
inline constexpr char line_end[] = "\r\n";
inline constexpr std::int32_t line_end_bytes = 2;
// The end-of-file character: typed as Ctrl+Z, it ends the input.
inline constexpr char end_of_file_character = 26;

}  // namespace kokbul
