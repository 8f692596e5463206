#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kokbul {

// The console's record buffer and its state. Output builds each record in
// `buffer`; input keeps one record as read from standard input there.
struct ConsoleUnit {
  static constexpr int record_bytes = 132;

  std::array<char, record_bytes> buffer{};
  std::int32_t position = 0;      // input: index of the next byte to deliver
  std::int32_t last = -1;         // input: index of the last valid byte; -1 when empty
  bool at_end = false;            // input: end of input has been met
  bool terminal = false;          // input: standard input is a character device
  bool output_line_open = false;  // a written record still owes its line end
  // input: a read that ended a redirected record early by returning 0 or
  // failing; the next read gets its result instead of reading again.
  std::optional<long> held_read;
  // input: the last redirected record filled the buffer without ending its
  // line; the end of input then ends that line first.
  bool record_line_open = false;

  void empty_input() {
    position = 0;
    last = -1;
  }
};

}  // namespace kokbul
