#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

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

// Reads and throws away the rest of a line typed at a terminal that one
// read did not bring whole, up to and including its line feed, so that none
// of it is left behind for whoever reads the terminal after this program:
// a shell would run it. Each piece thrown away, without the line feed, is
// shown to `piece` first. A line the user ended with the end-of-file key
// instead of Enter has nothing more to come, and is never waited for.
template <typename PieceHandler>
void discard_rest_of_typed_line(Console& console, PieceHandler&& piece) {
  ConsolePort& port = console.port();
  std::array<char, ConsoleUnit::record_bytes> scratch{};
  while (port.typed_input_waiting()) {
    const long count = port.read_input(scratch.data(), scratch.size());
    if (count <= 0) return;
    const char* begin = scratch.data();
    const char* end = begin + count;
    const char* line_feed = std::find(begin, end, '\n');
    piece(std::string_view(begin, static_cast<std::size_t>(line_feed - begin)));
    // A read short of what was asked, without a line feed, ended with the
    // end-of-file key.
    if (line_feed != end || static_cast<std::size_t>(count) < scratch.size()) return;
  }
}

// Whether the line feed just delivered is the one that ends a redirected
// record cut short by a failing read: the input never sent that line's end.
bool input_line_cut_by_failed_read(Console& console);

// Passes over the blanks and tabs that follow in the current record, reading
// nothing: a long run of separators costs no more than a look at each byte.
void skip_input_blanks(Console& console);

// Leaves the current input line. A terminal's record is the whole typed
// line, so the rest of it is dropped; redirected input is read up to and
// including the next line feed. On a shared console the owed line end is
// given up: the user's Enter has already begun a new line on the screen.
void finish_input_line(Console& console, RunTime& run_time, StatementKind kind);

}  // namespace kokbul
