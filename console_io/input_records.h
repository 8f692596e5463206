#pragma once

#include "console_io/console.h"
#include "runtime/statement_kind.h"

namespace kokbul {

// The next byte of standard input, taken from the input unit's record and
// reading the next record when it is used up. End of input, a failing read
// and an over-long terminal line fail the statement with `kind`.
char next_input_character(Console& console, StatementKind kind);

}  // namespace kokbul
