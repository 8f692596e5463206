#pragma once

#include <string_view>

namespace kokbul {

// Which statement a report is about: the console's input and output
// statements, which name the console they work on, the arithmetic's MATH
// faults, and a failure before any statement began.
enum class StatementKind { read, write, math, bare };

constexpr bool names_a_unit(StatementKind kind) {
  return kind == StatementKind::read || kind == StatementKind::write;
}

// The name the report shows after its number; a bare failure shows none.
constexpr std::string_view statement_name(StatementKind kind) {
  switch (kind) {
    case StatementKind::read:
      return "READ";
    case StatementKind::write:
      return "WRITE";
    case StatementKind::math:
      return "MATH";
    case StatementKind::bare:
      break;
  }
  return {};
}

}  // namespace kokbul
