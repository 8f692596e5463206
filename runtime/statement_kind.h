#pragma once

#include <string_view>

namespace kokbul {

// Which statement or facility a run-time error report is about. The values
// are the ones the report frame is keyed by.
enum class StatementKind : int {
  unnamed = 0,
  close = 1,  // also the ending sequence's closing of units
  write = 2,  // free-form output statements
  endfile = 3,
  inquire = 4,
  locking = 5,
  open = 6,
  read = 7,  // free-form input statements
  rewind = 8,
  backspace = 9,
  eof = 10,
  debug = 11,
  allocate = 12,
  deallocate = 13,
  beginthread = 14,
  math = 15,  // floating-point faults
  bare = 16,  // a failure outside any statement
};

// Kinds 0 to 10 concern a unit: their report line goes on with the unit's
// name. Kinds 11 to 16 end the line themselves.
constexpr bool names_a_unit(StatementKind kind) {
  return static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= 10;
}

// The text that follows the number in a report's second line.
std::string_view statement_kind_text(StatementKind kind);

}  // namespace kokbul
