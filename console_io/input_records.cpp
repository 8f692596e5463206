#include "console_io/input_records.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace kokbul {
namespace {

constexpr char line_feed = '\n';
// The end-of-file character: typed as Ctrl+Z, it ends the input.
constexpr char end_of_file_character = 26;
// A typed line ended by carriage return and line feed carries its Ctrl+Z
// three bytes before the end of the record.
constexpr long end_of_file_distance = 3;
// A terminal that ends typed lines with a lone line feed carries it two
// bytes before the end.
constexpr long terminal_end_of_file_distance = 2;

// Blanks are passed over a machine word at a time.
constexpr std::int32_t word_bytes = 8;
constexpr std::uint64_t byte_ones = 0x0101010101010101;
constexpr std::uint64_t byte_highs = 0x8080808080808080;
constexpr std::uint64_t byte_lows = 0x7f7f7f7f7f7f7f7f;

// The high bit set in exactly the bytes of `word` that are zero: adding 0x7f
// to the low seven bits of a byte carries into its high bit unless all seven
// are zero (and never beyond it, as 0x7f + 0x7f < 0x100), and the byte's own
// high bit is added in by the or.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
  return ~(((word & byte_lows) + byte_lows) | word | byte_lows);
}

// How many bytes, in memory order, come before the first byte whose high
// bit is set in `marks` (which is not zero).
std::int32_t bytes_before_first(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::countr_zero(marks) / 8;
  } else {
    return std::countl_zero(marks) / 8;
  }
}

// One record's bytes: a single read at a terminal, which hands out one typed
// line. A pipe, FIFO or socket hands out whatever its writer has sent so
// far, so a redirected record is gathered until it is full or ends a line;
// a value sent in two pieces then stays one value. A read that stops the
// gathering by ending or failing is held for the next record.
//
// A full record that did not end its line leaves it open: when the input
// then ends, that end is the line's end, given as a record of the line feed
// alone, and the end of input is held for the record after it.
long read_record_bytes(Console& console, ConsoleUnit& unit) {
  if (unit.held_read) return *std::exchange(unit.held_read, std::nullopt);
  char* record = unit.buffer.data();
  long count = console.port().read_input(record, ConsoleUnit::record_bytes);
  if (unit.terminal) return count;
  if (count == 0 && std::exchange(unit.record_line_open, false)) {
    unit.held_read = 0;
    record[0] = line_feed;
    return 1;
  }
  while (count > 0 && count < ConsoleUnit::record_bytes && record[count - 1] != line_feed) {
    const long more = console.port().read_input(
        record + count, static_cast<std::size_t>(ConsoleUnit::record_bytes - count));
    if (more <= 0) {
      unit.held_read = more;
      break;
    }
    count += more;
  }
  unit.record_line_open = count == ConsoleUnit::record_bytes && record[count - 1] != line_feed;
  return count;
}

}  // namespace

char read_input_record(Console& console, RunTime& run_time, StatementKind kind) {
  ConsoleUnit& unit = console.input();
  char* record = unit.buffer.data();
  const long count = read_record_bytes(console, unit);
  if (count == 0) {
    unit.at_end = true;
    run_time.raise_runtime_error(ErrorNumber::end_of_input, kind);
  }
  if (count < 0) run_time.raise_runtime_error(ErrorNumber::read_failed, kind);

  unit.position = 0;
  unit.last = static_cast<std::int32_t>(count - 1);
  const char final_byte = record[count - 1];
  // A last line without a line end gets one, so that it ends like any other.
  if (count < ConsoleUnit::record_bytes && final_byte != line_feed) {
    record[count] = line_feed;
    ++unit.last;
  }
  // A full terminal record without its line feed is a line too long to type.
  // The rest of it must not reach whoever reads the terminal next.
  if (unit.terminal && count == ConsoleUnit::record_bytes && final_byte != line_feed) {
    discard_rest_of_typed_line(console, [](std::string_view) {});
    run_time.raise_runtime_error(ErrorNumber::typed_line_too_long, kind);
  }
  const bool typed_end_of_file = count >= end_of_file_distance &&
                                 record[count - end_of_file_distance] == end_of_file_character;
  const bool terminal_end_of_file =
      unit.terminal && count >= terminal_end_of_file_distance &&
      record[count - terminal_end_of_file_distance] == end_of_file_character &&
      final_byte == line_feed;
  if (typed_end_of_file || terminal_end_of_file) {
    unit.at_end = true;
    run_time.raise_runtime_error(ErrorNumber::end_of_input, kind);
  }

  unit.position = 1;
  return record[0];
}

bool input_line_cut_by_failed_read(Console& console) {
  const ConsoleUnit& unit = console.input();
  // A failing read stops the gathering of a record that has not ended its
  // line, and the line feed appended in its place is the record's last byte.
  return unit.held_read.has_value() && *unit.held_read < 0 && unit.position == unit.last + 1;
}

void skip_input_blanks(Console& console) {
  ConsoleUnit& unit = console.input();
  const char* record = unit.buffer.data();
  std::int32_t position = unit.position;
  const std::int32_t end = unit.last + 1;
  while (end - position >= word_bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, record + position, word_bytes);
    const std::uint64_t blanks =
        zero_bytes(word ^ (byte_ones * ' ')) | zero_bytes(word ^ (byte_ones * '\t'));
    const std::uint64_t others = ~blanks & byte_highs;
    if (others != 0) {
      unit.position = position + bytes_before_first(others);
      return;
    }
    position += word_bytes;
  }
  while (position < end && (record[position] == ' ' || record[position] == '\t')) ++position;
  unit.position = position;
}

void finish_input_line(Console& console, RunTime& run_time, StatementKind kind) {
  ConsoleUnit& unit = console.input();
  if (unit.terminal) {
    // Nothing of this line has been read yet: the line still has to be
    // typed, and it is dropped whole.
    if (unit.last == -1 && unit.position == 0) read_input_record(console, run_time, kind);
    unit.empty_input();
  } else {
    while (next_input_character(console, run_time, kind) != line_feed) {}
  }
  if (console.shared()) console.output().output_line_open = false;
}

}  // namespace kokbul
