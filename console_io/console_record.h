#pragma once

#include <array>
#include <cstdint>

#include "conversions/number_conversions.h"
#include "runtime/line_end.h"

namespace kokbul {

// A console record: one line of standard input as read, or one line of
// standard output as it is laid out.
inline constexpr std::int32_t record_bytes = 132;
using ConsoleRecord = std::array<char, record_bytes>;

// The columns of an output record's text, after its control column.
inline constexpr std::int32_t record_columns = 79;
// ConsoleOutput::append copies into the record without a check: the
// control column and the widest text must fit in it.
static_assert(1 + record_columns <= record_bytes);

inline constexpr char carriage_return = '\r';
inline constexpr char line_feed = '\n';
inline constexpr auto line_end_bytes = static_cast<std::int32_t>(line_end.size());

}  // namespace kokbul
