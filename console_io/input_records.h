#pragma once

#include <cstddef>

#include "console_io/console.h"
#include "runtime/run_time.h"
#include "runtime/statement_kind.h"

namespace kokbul {

// Reads the next record of standard input into the input unit and delivers
// its first byte. End of input, a failing read and an over-long terminal
// line fail the statement with `kind` through `run_time`.
char read_input_record(Console& console, RunTime& run_time, StatementKind kind);

// The next byte of standard input, taken from the input unit's record and
// reading the next record when it is used up. End of input, a failing read
// and an over-long terminal line fail the statement with `kind`.
inline char next_input_character(Console& console, RunTime& run_time, StatementKind kind) {
  ConsoleUnit& unit = console.input();
  if (unit.position <= unit.last) {
    return unit.buffer[static_cast<std::size_t>(unit.position++)];
  }
  return read_input_record(console, run_time, kind);
}

// Makes the byte just delivered the next one again. A byte delivered has
// come from the current record, so it is still there to be delivered; with
// nothing delivered from the record yet there is nothing to give back.
inline void put_back_input_character(Console& console) {
  ConsoleUnit& unit = console.input();
  if (unit.position > 0) --unit.position;
}

// Passes over the blanks and tabs that follow in the current record, reading
// nothing: a long run of separators costs no more than a look at each byte.
void skip_input_blanks(Console& console);

// Leaves the current input line. A terminal's record is the whole typed
// line, so the rest of it is dropped; redirected input is read up to and
// including the next line feed. On a shared console the owed line end is
// given up: the user's Enter has already begun a new line on the screen.
void finish_input_line(Console& console, RunTime& run_time, StatementKind kind);

}  // namespace kokbul
