#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "console_io/console_record.h"
#include "tests/support/memory_console_port.h"

// Hands `input` to the console as a terminal gives it, one read per typed
// line (a read returns at most what it asks for and keeps the rest of a
// longer line for the next), or as redirected input, one stream that each
// read takes the next chunk of.
inline void script_input(kokbul::testing::MemoryConsolePort& port, std::string_view input,
                         bool terminal) {
  if (!terminal) {
    if (!input.empty()) port.script_read(std::string(input));
    return;
  }
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size() - 1) + 1;
    port.script_read(std::string(input.substr(0, end)));
    input.remove_prefix(end);
  }
}

// Whether a terminal and redirected input read `input` alike: no
// end-of-file character, a line end at the end, and no line (its line feed
// included) longer than `longest_line` bytes.
inline bool reads_alike_either_way(std::string_view input, std::size_t longest_line) {
  if (input.find(kokbul::end_of_file_character) != std::string_view::npos) return false;
  if (!input.empty() && input.back() != '\n') return false;
  for (std::size_t start = 0; start < input.size();) {
    const std::size_t end = input.find('\n', start) + 1;
    if (end - start > longest_line) return false;
    start = end;
  }
  return true;
}
